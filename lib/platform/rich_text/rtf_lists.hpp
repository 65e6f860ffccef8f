#pragma once
// A document's lists as RTF lists. Every QTextList is a list of its own in the list table (\ls),
// so that a reader numbers its items as Qt does, one after another through the whole list,
// whatever stands between them; its level (\ilvl) is the list format's indent counted from one,
// which is how deep Qt nests it. The marker is the list format's style (disc, circle, square;
// decimal, lower and upper alpha, lower and upper roman, between the format's prefix and suffix),
// right-aligned a little before the item's text, where Qt draws it. Each item carries its marker
// as text too ({\listtext …\tab}), for readers without lists.

#include <QByteArray>
#include <QHash>
#include <QString>

class QTextList;

namespace platform::text::rtf {

class Lists {
public:
    // "\ls2\ilvl1" for an item of `list`, whose text begins `indent` twips from the left and its
    // marker ends `gap` twips before that; the list is entered into the table when first met.
    QByteArray itemControls(const QTextList &list, int indent, int gap);
    // The marker of the list's next item, counted in the order the items are written: "•", "3.".
    QString nextMarker(const QTextList &list);

    // The list table and the list override table, for the header; nothing when there is no list.
    void appendTables(QByteArray &out) const;

    // The marker of item `number` (from one) of a list in `style` (QTextListFormat::Style), with
    // the prefix and suffix of a numbered one.
    static QString marker(int style, int number, const QString &prefix, const QString &suffix);

private:
    struct Known {
        int number = 0;  // its \ls and \listid
        int items = 0;   // written so far
        bool defined = false;
    };
    Known &known(const QTextList &list);

    QHash<const QTextList *, Known> known_;
    QByteArray table_;
    QByteArray overrides_;
};

}  // namespace platform::text::rtf
