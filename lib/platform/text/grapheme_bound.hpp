#pragma once
// How much one grapheme cluster (what a reader takes for one character: a letter with its marks,
// a syllable, an emoji sequence) may hold of the text that comes in. Laying out a cluster costs
// time that grows much faster than its length: a letter with 500,000 combining accents, well within
// the longest text a document holds, kept a window from answering for seconds at every paste, and
// again at every change of its paragraph. Real text needs few code points for one cluster (the
// stream-safe form allows 30 combining marks in a row; emoji sequences with joiners or tags stay
// far below), so what comes in keeps the first kMaxCodePoints code points of each cluster and leaves
// out the rest, which no text needs and no font can show apart from a smear.
//
// The clusters are ICU's (extended grapheme clusters, its character break iterator). Text goes in
// between two others, and marks at its start join the cluster before the place, as a letter at its
// end takes the marks after it: a place is bounded with the text around it, of which only what
// goes in is ever left out (a letter is kept where the marks after the place fill its cluster
// alone: they stood there before). Positions and lengths are UTF-16 code units, as QString counts
// them.

#include <QList>
#include <QString>
#include <QStringView>

namespace platform {

class GraphemeBound {
public:
    static constexpr int kMaxCodePoints = 32;
    // How much of the text on either side of a place is looked at: enough to see a cluster there
    // that holds kMaxCodePoints code points already.
    static constexpr qsizetype kContext = 2 * (kMaxCodePoints + 1);

    struct Stretch {
        qsizetype from;
        qsizetype to;
        bool operator==(const Stretch &) const = default;
    };

    // The stretches of `inserted` that are left out when it goes in between `before` and `after`
    // (of which only the last and first kContext code units matter), in order; none when every
    // cluster keeps within the bound.
    static QList<Stretch> excess(QStringView inserted, QStringView before = {}, QStringView after = {});
    // `inserted` without them, and without what leaving them out makes excess in turn (a joiner
    // kept at a cut may join the next cluster to the cut one).
    static QString bounded(QString inserted, QStringView before = {}, QStringView after = {});
};

}  // namespace platform
