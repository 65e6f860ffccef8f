#include "platform/text/grapheme_bound.hpp"

#include <QChar>
#include <algorithm>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace platform {

namespace {

// Creating a break iterator loads its rules; a clone of one made once is cheap.
std::unique_ptr<icu::BreakIterator> characterIterator()
{
    static const std::unique_ptr<icu::BreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return prototype ? std::unique_ptr<icu::BreakIterator>(prototype->clone()) : nullptr;
}

qsizetype codePoints(QStringView text)
{
    // A surrogate pair is one code point.
    qsizetype count = text.size();
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            --count;
    }
    return count;
}

// The end of the first `count` code points of `text`.
qsizetype afterCodePoints(QStringView text, qsizetype count)
{
    qsizetype i = 0;
    for (; i < text.size() && count > 0; --count)
        i += text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    return i;
}

// Whether the first code point of `text` begins a cluster of its own accord: no mark or joiner,
// which only extends the cluster before it.
bool beginsACluster(QStringView text)
{
    const char32_t first = text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate()
                               ? QChar::surrogateToUcs4(text[0], text[1])
                               : text[0].unicode();
    const int kind = u_getIntPropertyValue(UChar32(first), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return kind != U_GCB_EXTEND && kind != U_GCB_SPACING_MARK && kind != U_GCB_ZWJ;
}

// Where `text` ends once the code points at its end that join what follows them (a joiner, a sign
// that stands before its letter) are taken off: a cut cluster must not take in the next one.
qsizetype withoutJoinersAtTheEnd(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0) {
        const bool pair = end > 1 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate();
        const char32_t last = pair ? QChar::surrogateToUcs4(text[end - 2], text[end - 1]) : text[end - 1].unicode();
        const int kind = u_getIntPropertyValue(UChar32(last), UCHAR_GRAPHEME_CLUSTER_BREAK);
        if (kind != U_GCB_ZWJ && kind != U_GCB_PREPEND)
            break;
        end -= pair ? 2 : 1;
    }
    return end;
}

}  // namespace

QList<GraphemeBound::Stretch> GraphemeBound::excess(QStringView inserted, QStringView before, QStringView after)
{
    QList<Stretch> stretches;
    if (inserted.size() <= kMaxCodePoints && before.isEmpty() && after.isEmpty())
        return stretches;
    // The text around, cut where no surrogate pair is split.
    before = before.right(kContext);
    if (!before.isEmpty() && before.front().isLowSurrogate())
        before = before.sliced(1);
    after = after.left(kContext);
    if (!after.isEmpty() && after.back().isHighSurrogate())
        after.chop(1);
    QString whole;
    whole.reserve(before.size() + inserted.size() + after.size());
    whole.append(before).append(inserted).append(after);
    const qsizetype from = before.size();
    const qsizetype to = from + inserted.size();
    std::unique_ptr<icu::BreakIterator> clusters = characterIterator();
    if (!clusters)
        return stretches;
    const icu::UnicodeString text(false, reinterpret_cast<const UChar *>(whole.utf16()), int32_t(whole.size()));
    clusters->setText(text);
    for (int32_t start = clusters->first(), end = clusters->next(); end != icu::BreakIterator::DONE;
         start = end, end = clusters->next()) {
        // No cluster of fewer code units has more code points; only one that reaches into what
        // goes in can have any left out.
        if (end - start <= kMaxCodePoints || end <= from || start >= to)
            continue;
        const QStringView cluster = QStringView(whole).sliced(start, end - start);
        const qsizetype ownStart = std::max<qsizetype>(start, from) - start;
        const qsizetype ownEnd = std::min<qsizetype>(end, to) - start;
        const qsizetype around = codePoints(cluster.first(ownStart)) + codePoints(cluster.sliced(ownEnd));
        const QStringView own = cluster.sliced(ownStart, ownEnd - ownStart);
        // A letter that begins the cluster stays even where the marks after the place fill it
        // already: they stood there before, and without it they would join the letter before it.
        const qsizetype least = ownStart == 0 && beginsACluster(own) ? 1 : 0;
        const qsizetype kept = withoutJoinersAtTheEnd(
            own.first(afterCodePoints(own, std::max<qsizetype>(least, kMaxCodePoints - around))));
        if (kept < own.size())
            stretches.append({start + ownStart + kept - from, start + ownEnd - from});
    }
    return stretches;
}

QString GraphemeBound::bounded(QString inserted, QStringView before, QStringView after)
{
    for (QList<Stretch> leftOut = excess(inserted, before, after); !leftOut.isEmpty();
         leftOut = excess(inserted, before, after)) {
        QString kept;
        kept.reserve(inserted.size());
        qsizetype at = 0;
        for (const Stretch &stretch : leftOut) {
            kept += QStringView(inserted).sliced(at, stretch.from - at);
            at = stretch.to;
        }
        kept += QStringView(inserted).sliced(at);
        inserted = std::move(kept);
    }
    return inserted;
}

}  // namespace platform
