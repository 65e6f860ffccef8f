#include "text_storage.hpp"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr char16_t kParagraphSeparator = 0x2029;
constexpr char16_t kBeginningOfFrame = 0xFDD0;
constexpr char16_t kEndOfFrame = 0xFDD1;

// The characters QTextCursor::insertText turns into a paragraph break ("\r\n" counts as one).
bool isBreakCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == kParagraphSeparator || u == kBeginningOfFrame || u == kEndOfFrame;
}

struct BreakCount {
    qsizetype lineFeeds = 0;
    bool otherBreaks = false;  // any break character but "\n"
};

// Branch-free passes over chunks, which the compiler turns into vector code: most texts hold no
// break but "\n", and for them the plain text is the text itself. The chunk's counters are
// 16 bits wide, so that a vector holds as many of them as of characters.
BreakCount countBreaks(QStringView text)
{
    constexpr qsizetype kChunk = 0xFFFF;
    const char16_t *units = text.utf16();
    BreakCount count;
    for (qsizetype begin = 0; begin < text.size(); begin += kChunk) {
        const qsizetype end = std::min(text.size(), begin + kChunk);
        std::uint16_t lineFeeds = 0;
        std::uint16_t others = 0;
        for (qsizetype i = begin; i < end; ++i) {
            const char16_t u = units[i];
            lineFeeds += u == u'\n';
            // (u | 1) == kEndOfFrame matches both frame markers.
            others |= std::uint16_t((u == u'\r') | (u == kParagraphSeparator) | ((u | 1) == kEndOfFrame));
        }
        count.lineFeeds += lineFeeds;
        count.otherBreaks = count.otherBreaks || others != 0;
    }
    return count;
}

// The text as QTextDocument would hold it, each break one "\n".
QString plainFormOf(QStringView text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBreakCharacter(text[i])) {
            plain.append(text[i]);
            continue;
        }
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        plain.append(u'\n');
    }
    return plain;
}

// The longest common start of two texts, and their longest common end of at most `limit`
// characters. Whole chunks are compared with memcmp, which is vector code; an edit of a long text
// is then found at the speed of copying it.
constexpr qsizetype kCompareChunk = 64;

qsizetype commonStart(QStringView a, QStringView b)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype same = 0;
    while (same + kCompareChunk <= shorter &&
           std::memcmp(a.data() + same, b.data() + same, kCompareChunk * sizeof(QChar)) == 0)
        same += kCompareChunk;
    while (same < shorter && a[same] == b[same])
        ++same;
    return same;
}

qsizetype commonEnd(QStringView a, QStringView b, qsizetype limit)
{
    qsizetype same = 0;
    while (same + kCompareChunk <= limit &&
           std::memcmp(a.data() + a.size() - same - kCompareChunk, b.data() + b.size() - same - kCompareChunk,
                       kCompareChunk * sizeof(QChar)) == 0)
        same += kCompareChunk;
    while (same < limit && a[a.size() - 1 - same] == b[b.size() - 1 - same])
        ++same;
    return same;
}

// The offset of the `index`-th "\n" (from 0) among the first `limit` characters; `limit` when
// they hold no more than `index`.
qsizetype nthLineFeed(QStringView text, std::size_t index, qsizetype limit)
{
    for (qsizetype i = 0; i < limit; ++i) {
        if (text[i] == u'\n' && index-- == 0)
            return i;
    }
    return limit;
}

// The number of characters after the `index`-th "\n" from the end among the last `limit`
// characters; `limit` when they hold no more than `index`.
qsizetype afterNthLineFeedFromEnd(QStringView text, std::size_t index, qsizetype limit)
{
    for (qsizetype after = 0; after < limit; ++after) {
        if (text[text.size() - 1 - after] == u'\n' && index-- == 0)
            return after;
    }
    return limit;
}

}  // namespace

TextStorage::TextStorage(QObject *parent) : QObject(parent) {}

TextStorage::~TextStorage() = default;

QStringView TextStorage::textOf(LineEnd lineEnd)
{
    switch (lineEnd) {
    case LineEnd::Lf:
        return u"\n";
    case LineEnd::CrLf:
        return u"\r\n";
    case LineEnd::Cr:
        return u"\r";
    case LineEnd::ParagraphSeparator:
        return u"\u2029";
    case LineEnd::BeginningOfFrame:
        return u"\uFDD0";
    case LineEnd::EndOfFrame:
        return u"\uFDD1";
    }
    return u"\n";  // not reached: every line end is named above
}

TextStorage::LineEnd TextStorage::lineEndOf(QChar breakCharacter)
{
    switch (breakCharacter.unicode()) {
    case u'\r':
        return LineEnd::Cr;
    case kParagraphSeparator:
        return LineEnd::ParagraphSeparator;
    case kBeginningOfFrame:
        return LineEnd::BeginningOfFrame;
    case kEndOfFrame:
        return LineEnd::EndOfFrame;
    default:
        return LineEnd::Lf;
    }
}

void TextStorage::attachEditor(Editor *editor)
{
    if (editor_ || !editor)
        return;
    editor_ = editor;
    adoptDocumentParagraphs();
}

// Should the editor ever split a text differently, the storage follows its paragraphs.
void TextStorage::adoptDocumentParagraphs()
{
    const std::size_t breaks = std::size_t(editor_->paragraphBreaks());
    if (plain_.size() == length() && lineEnds_.size() == breaks)
        return;
    forgetExactString();
    if (plain_.size() != length())
        plain_ = editor_->plainText();
    lineEnds_.resize(breaks, LineEnd::Lf);
}

QString TextStorage::string() const
{
    if (!exactIsCurrent_) {
        exact_ = composedString();
        exactIsCurrent_ = true;
    }
    return exact_;
}

// Every "\n" of the plain text is a paragraph break, and every break is one "\n".
QString TextStorage::composedString() const
{
    if (std::all_of(lineEnds_.begin(), lineEnds_.end(), [](LineEnd end) { return end == LineEnd::Lf; }))
        return plain_;
    QString text;
    text.reserve(plain_.size() + qsizetype(lineEnds_.size()));
    std::size_t breakIndex = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < plain_.size(); ++i) {
        if (plain_[i] != u'\n')
            continue;
        text.append(QStringView(plain_).sliced(start, i - start));
        const LineEnd lineEnd = lineEndAt(breakIndex);
        // Editing can put a lone "\r" right before a "\n" line end (by emptying the line between
        // them); written as they stand, the two would read back as one "\r\n" and a line would
        // be lost, so that "\r" is written as "\r\n".
        const bool nextLineEmpty = i + 1 < plain_.size() && plain_[i + 1] == u'\n';
        if (lineEnd == LineEnd::Cr && nextLineEmpty && lineEndAt(breakIndex + 1) == LineEnd::Lf)
            text.append(u"\r\n");
        else
            text.append(textOf(lineEnd));
        ++breakIndex;
        start = i + 1;
    }
    text.append(QStringView(plain_).sliced(start));
    return text;
}

// Drops the exact text before an edit, so that the plain text, which may share its characters,
// is changed in place rather than copied.
void TextStorage::forgetExactString()
{
    exact_.clear();
    exactIsCurrent_ = false;
}

TextStorage::LineEnd TextStorage::lineEndAt(std::size_t index) const
{
    return index < lineEnds_.size() ? lineEnds_[index] : LineEnd::Lf;
}

QString TextStorage::plainString() const
{
    return plain_;
}

int TextStorage::length() const
{
    return editor_ ? editor_->length() : int(plain_.size());
}

void TextStorage::setString(const QString &text)
{
    ++revision_;
    recordLineEnds(text);
    exact_ = text;
    exactIsCurrent_ = true;
    if (editor_) {
        replacingAll_ = true;
        editor_->setPlainText(text);
        replacingAll_ = false;
        adoptDocumentParagraphs();
    }
    emit stringReset();
}

void TextStorage::replaceCharacters(int position, int length, const QString &text)
{
    const int total = this->length();
    const int from = std::clamp(position, 0, total);
    const int to = std::clamp(from + std::max(length, 0), from, total);
    if (editor_)
        editor_->replace(from, to, text);
    else
        replaceInText(from, to - from, text);
}

void TextStorage::replacePlainString(const QString &text)
{
    const Difference same = difference(plain_, text);
    const qsizetype removed = plain_.size() - same.suffix - same.prefix;
    const QStringView inserted = QStringView(text).sliced(same.prefix, text.size() - same.suffix - same.prefix);
    if (!editor_) {
        replaceInText(same.prefix, removed, inserted);
        return;
    }
    // A change spread over the text (markers around every few words) replaced as one piece would
    // have QTextDocument take down and rebuild every paragraph between its first and last
    // difference; edited paragraph by paragraph, each paragraph stays and only changes its text.
    // Stretches are cut by the plain form's characters: a text with other breaks ("\r\n" that a
    // cut could part) is replaced in one piece, as QTextDocument reads its breaks.
    const bool plainForm =
        std::none_of(inserted.begin(), inserted.end(), [](QChar c) { return c != u'\n' && isBreakCharacter(c); });
    if (!plainForm) {
        replaceCharacters(int(same.prefix), int(removed), inserted.toString());
        return;
    }
    const QStringView was = QStringView(plain_).sliced(same.prefix, removed);
    std::vector<Stretch> stretches = paragraphwiseStretches(was, inserted, same.prefix);
    if (stretches.size() < 2) {
        const std::vector<Stretch> differing = differingStretches(was, inserted, same.prefix);
        // A change that rewrites most of the range (a text made anew) is one replacement: its
        // stretches would only be many small pieces of it.
        qsizetype edited = 0;
        for (const Stretch &stretch : differing)
            edited += stretch.removed + stretch.insertedLength;
        stretches = joinedByParagraph(differing, was, same.prefix);
        if (stretches.size() < 2 || 2 * edited > removed + inserted.size()) {
            replaceCharacters(int(same.prefix), int(removed), inserted.toString());
            return;
        }
    }
    // The plain text after the edit is `text` itself: it is taken as it is, not read back from the
    // editor (it holds no break that the editor would turn into a "\n").
    editedPlain_ = &text;
    editor_->replaceStretches(stretches, text);
    editedPlain_ = nullptr;
}

// Two texts of as many paragraphs, the one's n-th paragraph made into the other's: a stretch for
// each paragraph that differs, from its first to its last differing character. None when the
// texts have different numbers of paragraphs.
std::vector<TextStorage::Stretch> TextStorage::paragraphwiseStretches(QStringView from, QStringView to, qsizetype base)
{
    std::vector<Stretch> stretches;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i <= from.size() && j <= to.size()) {
        qsizetype fromEnd = from.indexOf(u'\n', i);
        qsizetype toEnd = to.indexOf(u'\n', j);
        if (fromEnd < 0)
            fromEnd = from.size();
        if (toEnd < 0)
            toEnd = to.size();
        const QStringView a = from.sliced(i, fromEnd - i);
        const QStringView b = to.sliced(j, toEnd - j);
        if (a != b) {
            const Difference same = difference(a, b);
            stretches.push_back({base + i + same.prefix, a.size() - same.prefix - same.suffix, base + j + same.prefix,
                                 b.size() - same.prefix - same.suffix});
        }
        i = fromEnd + 1;
        j = toEnd + 1;
    }
    if (i <= from.size() || j <= to.size())
        stretches.clear();
    return stretches;
}

// The differing stretches, joined where they lie in one paragraph not far apart: QTextDocument
// pays for each edit in its piece table, so a paragraph's markers are best set in one.
std::vector<TextStorage::Stretch> TextStorage::joinedByParagraph(const std::vector<Stretch> &stretches,
                                                                 QStringView from, qsizetype base)
{
    constexpr qsizetype kJoinWithin = 512;
    std::vector<Stretch> joined;
    for (const Stretch &stretch : stretches) {
        if (!joined.empty()) {
            Stretch &last = joined.back();
            const qsizetype between = stretch.position - (last.position + last.removed);
            if (between < kJoinWithin && !from.sliced(last.position + last.removed - base, between).contains(u'\n')) {
                last.removed = stretch.position + stretch.removed - last.position;
                last.insertedLength = stretch.insertedFrom + stretch.insertedLength - last.insertedFrom;
                continue;
            }
        }
        joined.push_back(stretch);
    }
    return joined;
}

// Aligns the two texts from the left: equal characters pair up; at a difference, of the deletions,
// insertions and replacements of a few characters the one after which the longest run agrees
// ends the stretch (the shortest among equals). Where none lets a character agree, the rest is one
// stretch. Any alignment gives the right text; this one is linear and finds the small, scattered
// edits that automatic gapping makes. Positions are offset by `base` (of `from`'s text).
std::vector<TextStorage::Stretch> TextStorage::differingStretches(QStringView from, QStringView to, qsizetype base)
{
    constexpr qsizetype kReach = 4;  // characters deleted and inserted together, at most
    constexpr qsizetype kAgree = 8;  // an agreeing run this long is taken at once
    std::vector<Stretch> stretches;
    auto agreeing = [&](qsizetype i, qsizetype j) {
        if (i == from.size() && j == to.size())
            return kAgree;  // both texts end here
        qsizetype run = 0;
        while (run < kAgree && i + run < from.size() && j + run < to.size() && from[i + run] == to[j + run])
            ++run;
        return run;
    };
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < from.size() || j < to.size()) {
        if (i < from.size() && j < to.size() && from[i] == to[j]) {
            ++i;
            ++j;
            continue;
        }
        // Stretches never split a surrogate pair: one that starts on the second half takes the
        // first along.
        qsizetype si = i;
        qsizetype sj = j;
        if (si > 0 && from[si - 1].isHighSurrogate()) {
            --si;
            --sj;
        }
        qsizetype best_run = 0;
        qsizetype best_removed = 0;
        qsizetype best_added = 0;
        for (qsizetype reach = 1; reach <= kReach && best_run < kAgree; ++reach) {
            for (qsizetype removed = 0; removed <= reach && best_run < kAgree; ++removed) {
                const qsizetype added = reach - removed;
                if (i + removed > from.size() || j + added > to.size())
                    continue;
                const qsizetype run = agreeing(i + removed, j + added);
                if (run > best_run) {
                    best_run = run;
                    best_removed = removed;
                    best_added = added;
                }
            }
        }
        if (best_run > 0) {
            i += best_removed;
            j += best_added;
        } else {
            i = from.size();
            j = to.size();
        }
        // Nor may one end between the halves of a pair.
        while (i < from.size() && j < to.size() && from[i].isLowSurrogate()) {
            ++i;
            ++j;
        }
        if (!stretches.empty() && stretches.back().position + stretches.back().removed == base + si) {
            Stretch &last = stretches.back();
            last.removed += i - si;
            last.insertedLength += j - sj;
        } else {
            stretches.push_back({base + si, i - si, base + sj, j - sj});
        }
    }
    return stretches;
}

// An edit while there is no QTextDocument: the inserted breaks become "\n", as QTextDocument
// would make them, and take their line ends as an edit of the QTextDocument gives them.
void TextStorage::replaceInText(qsizetype from, qsizetype removed, QStringView inserted)
{
    const QString piece = plainFormOf(inserted);
    if (removed == 0 && piece.isEmpty())
        return;
    const QStringView old(plain_);
    const auto before = std::size_t(old.first(from).count(u'\n'));
    const auto wasInside = std::size_t(old.sliced(from, removed).count(u'\n'));
    const auto inside = std::size_t(QStringView(piece).count(u'\n'));
    forgetExactString();
    plain_.replace(from, removed, piece);
    ++revision_;
    if (before + wasInside > lineEnds_.size())  // cannot happen while the record is in step
        lineEnds_.resize(before + wasInside, LineEnd::Lf);
    spliceLineEnds(before, wasInside, inside);
    emit edited();
}

TextStorage::Difference TextStorage::difference(QStringView from, QStringView to)
{
    Difference same;
    same.prefix = commonStart(from, to);
    if (same.prefix > 0 && from[same.prefix - 1].isHighSurrogate())
        --same.prefix;
    same.suffix = commonEnd(from, to, std::min(from.size(), to.size()) - same.prefix);
    if (same.suffix > 0 && from[from.size() - same.suffix].isLowSurrogate())
        --same.suffix;
    return same;
}

TextStorage::Excerpt TextStorage::excerptOf(const QString &plain, const std::vector<LineEnd> &lineEnds, qsizetype from,
                                            qsizetype to, std::optional<std::size_t> breaksBefore)
{
    const qsizetype start = std::clamp<qsizetype>(from, 0, plain.size());
    const qsizetype end = std::clamp<qsizetype>(to, start, plain.size());
    Excerpt part{plain.sliced(start, end - start), {}};
    if (!breaksBefore)
        breaksBefore = std::size_t(QStringView(plain).first(start).count(u'\n'));
    const auto first = std::min(*breaksBefore, lineEnds.size());
    const auto count = std::min(std::size_t(QStringView(part.plain).count(u'\n')), lineEnds.size() - first);
    const auto begin = lineEnds.begin() + std::ptrdiff_t(first);
    part.lineEnds.assign(begin, begin + std::ptrdiff_t(count));
    return part;
}

TextStorage::Excerpt TextStorage::Excerpt::sliced(qsizetype from, qsizetype to) const
{
    return excerptOf(plain, lineEnds, from, to);
}

TextStorage::Excerpt TextStorage::excerpt(int from, int to) const
{
    const qsizetype start = std::clamp<qsizetype>(from, 0, plain_.size());
    return excerptOf(plain_, lineEnds_, start, to, breaksBefore(start));
}

std::size_t TextStorage::breaksBefore(qsizetype position) const
{
    const qsizetype at = std::clamp<qsizetype>(position, 0, plain_.size());
    qsizetype asked = 0;
    if (editor_ && inStepUpTo_ >= 0)
        asked = std::min(at, inStepUpTo_);
    else if (editor_ && plain_.size() == length())
        asked = at;
    const std::size_t known = asked > 0 ? std::size_t(editor_->breaksBefore(int(asked))) : 0;
    return known + std::size_t(QStringView(plain_).sliced(asked, at - asked).count(u'\n'));
}

TextStorage::Excerpt TextStorage::snapshot() const
{
    return Excerpt{plain_, lineEnds_};
}

// The edit itself gives the new breaks their neighbours' line ends, as for any edit; then the
// breaks of the excerpt, which lie right after the `before` breaks of the unchanged start, take
// their own.
void TextStorage::replaceWithExcerpt(int position, int length, const Excerpt &excerpt)
{
    const qsizetype from = std::clamp<qsizetype>(position, 0, plain_.size());
    const qsizetype removed = std::clamp<qsizetype>(length, 0, plain_.size() - from);
    const auto before = std::size_t(QStringView(plain_).first(from).count(u'\n'));
    replaceCharacters(int(from), int(removed), excerpt.plain);
    const std::size_t inside = std::min(excerpt.lineEnds.size(), std::size_t(QStringView(excerpt.plain).count(u'\n')));
    if (before + inside > lineEnds_.size())  // cannot happen while the record is in step
        return;
    forgetExactString();
    std::copy_n(excerpt.lineEnds.begin(), inside, lineEnds_.begin() + std::ptrdiff_t(before));
}

// The common start and end of the plain texts, each cut short at the first break whose line ends
// differ. Within the common start the breaks of both texts have the same indices, so the first
// index at which the records of line ends differ tells which break, if it lies there, cuts it; the
// same from the end. Typing that adds or removes no break of another kind finds no such index.
TextStorage::Difference TextStorage::difference(const Excerpt &from, const Excerpt &to)
{
    const QStringView a(from.plain);
    const QStringView b(to.plain);
    Difference same;
    same.prefix = commonStart(a, b);
    const auto [fromFront, toFront] =
        std::mismatch(from.lineEnds.begin(), from.lineEnds.end(), to.lineEnds.begin(), to.lineEnds.end());
    if (fromFront != from.lineEnds.end() && toFront != to.lineEnds.end())
        same.prefix = nthLineFeed(a, std::size_t(fromFront - from.lineEnds.begin()), same.prefix);
    if (same.prefix > 0 && a[same.prefix - 1].isHighSurrogate())
        --same.prefix;

    same.suffix = commonEnd(a, b, std::min(a.size(), b.size()) - same.prefix);
    const auto [fromBack, toBack] =
        std::mismatch(from.lineEnds.rbegin(), from.lineEnds.rend(), to.lineEnds.rbegin(), to.lineEnds.rend());
    if (fromBack != from.lineEnds.rend() && toBack != to.lineEnds.rend())
        same.suffix = afterNthLineFeedFromEnd(a, std::size_t(fromBack - from.lineEnds.rbegin()), same.suffix);
    if (same.suffix > 0 && a[a.size() - same.suffix].isLowSurrogate())
        --same.suffix;
    return same;
}

void TextStorage::endTypingRun()
{
    if (editor_)
        editor_->endTypingRun();
}

// Records the line end of every paragraph break and makes the plain text in the same pass.
void TextStorage::recordLineEnds(const QString &text)
{
    const BreakCount breaks = countBreaks(text);
    if (!breaks.otherBreaks) {
        plain_ = text;
        lineEnds_.assign(std::size_t(breaks.lineFeeds), LineEnd::Lf);
        return;
    }
    lineEnds_.clear();
    plain_.clear();
    plain_.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBreakCharacter(text[i]))
            continue;
        plain_.append(QStringView(text).sliced(start, i - start));
        plain_.append(u'\n');
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            lineEnds_.push_back(LineEnd::CrLf);
            ++i;
        } else {
            lineEnds_.push_back(lineEndOf(text[i]));
        }
        start = i + 1;
    }
    plain_.append(QStringView(text).sliced(start));
}

// Only real line ends are handed on to breaks made by editing; a U+2029 or a frame marker that a
// text happened to contain is not a line-end convention.
TextStorage::LineEnd TextStorage::lineEndForNewBreak(std::size_t at) const
{
    const auto isLineEnd = [](LineEnd end) { return end == LineEnd::Lf || end == LineEnd::CrLf || end == LineEnd::Cr; };
    if (at > 0 && isLineEnd(lineEnds_[at - 1]))
        return lineEnds_[at - 1];
    if (at < lineEnds_.size() && isLineEnd(lineEnds_[at]))
        return lineEnds_[at];
    return LineEnd::Lf;
}

// A change of formats alone (QTextDocument reports its range as replaced by itself) is no edit:
// the text, its line ends and its revision stay as they are, and nobody hears of an edit, so an
// undo step that is still growing does not take in a range the user never changed (setting the
// paragraph style of the whole text would have it hold the whole text).
void TextStorage::editorContentsChanged(int position, int removed, int added)
{
    if (replacingAll_)
        return;
    if (editedPlain_ && editedPlain_->size() == length()) {
        announceEdit(position, removed, added);
        forgetExactString();
        plain_ = *editedPlain_;
    } else {
        const Report report = reportOf(position, removed, added);
        if (report.removed == report.added && plain_.size() == length() &&
            editor_->reads(int(report.from), QStringView(plain_).sliced(report.from, report.removed)))
            return;
        const QString inserted =
            report.added > 0 ? editor_->plainText(int(report.from), int(report.from + report.added)) : QString();
        announceEdit(position, removed, added);
        forgetExactString();
        updatePlainText(report, inserted);
    }
    updateLineEnds(position, added);
    ++revision_;
    emit edited();
}

// QTextDocument's ranges may reach into the paragraph separator that ends every document, which
// the plain text does not hold; they are clamped to the texts before and after.
TextStorage::Report TextStorage::reportOf(int position, int removed, int added) const
{
    Report report;
    report.from = std::clamp<qsizetype>(position, 0, plain_.size());
    report.removed = std::clamp<qsizetype>(removed, 0, plain_.size() - report.from);
    report.added = std::clamp<qsizetype>(added, 0, std::max<qsizetype>(length() - report.from, 0));
    return report;
}

void TextStorage::announceEdit(int position, int removed, int added)
{
    const Report report = reportOf(position, removed, added);
    inStepUpTo_ = report.from;
    emit editorEditArriving(int(report.from), int(report.removed), int(report.added));
    inStepUpTo_ = -1;
}

// Should a report ever fail to add up, the text is taken from the document afresh.
void TextStorage::updatePlainText(const Report &report, const QString &inserted)
{
    plain_.replace(report.from, report.removed, inserted);
    if (plain_.size() != length())
        plain_ = editor_->plainText();
}

// QTextDocument reports an edit as a range that may be wider than what changed (an edit block
// covers the span of all its steps, a format change reports its range as removed and added).
// Everything before `position` and after the range is unchanged, so the breaks there keep their
// entries; of the breaks inside, as many as the range held before keep theirs, in order, and the
// extra ones are new.
void TextStorage::updateLineEnds(int position, int added)
{
    const int total = length();
    const int from = std::clamp(position, 0, total);
    const std::size_t before = std::size_t(editor_->breaksBefore(from));
    const std::size_t inside = std::size_t(editor_->breaksWithin(from, from + std::max(added, 0)));
    const std::size_t oldCount = lineEnds_.size();
    const std::size_t newCount = std::size_t(editor_->paragraphBreaks());
    if (before > oldCount || before + inside > newCount || newCount - before - inside > oldCount - before) {
        lineEnds_.resize(newCount, LineEnd::Lf);  // cannot happen for a consistent report; stay in step
        return;
    }
    const std::size_t after = newCount - before - inside;
    spliceLineEnds(before, oldCount - before - after, inside);
}

// Of `wasInside` breaks after the first `before`, the first ones keep their entries, in order, up
// to `inside` of them; the rest go, or the new ones take their neighbour's line end.
void TextStorage::spliceLineEnds(std::size_t before, std::size_t wasInside, std::size_t inside)
{
    const std::size_t kept = std::min(wasInside, inside);
    const auto at = std::ptrdiff_t(before + kept);
    lineEnds_.erase(lineEnds_.begin() + at, lineEnds_.begin() + at + std::ptrdiff_t(wasInside - kept));
    const LineEnd lineEnd = lineEndForNewBreak(before + kept);
    lineEnds_.insert(lineEnds_.begin() + at, inside - kept, lineEnd);
}

}  // namespace platform
