#include "text_storage.hpp"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace platform {

namespace {

constexpr char16_t kParagraphSeparator = 0x2029;
constexpr char16_t kBeginningOfFrame = 0xFDD0;
constexpr char16_t kEndOfFrame = 0xFDD1;

const QString &lf()
{
    static const QString text = QStringLiteral("\n");
    return text;
}

// The characters QTextCursor::insertText turns into a paragraph break ("\r\n" counts as one).
bool isBreakCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == kParagraphSeparator || u == kBeginningOfFrame
           || u == kEndOfFrame;
}

// Only real line ends are handed on to breaks made by editing; a U+2029 or a frame marker that a
// text happened to contain is not a line-end convention.
bool isLineEnd(const QString &text)
{
    return text == u"\n" || text == u"\r\n" || text == u"\r";
}

}  // namespace

TextStorage::TextStorage(QObject *parent) : QObject(parent), document_(new QTextDocument(this))
{
    // QTextDocument reports its edits (contentsChange) only once it has a layout.
    document_->documentLayout();
    connect(document_, &QTextDocument::contentsChange, this, &TextStorage::contentsChanged);
}

TextStorage::~TextStorage() = default;

QString TextStorage::string() const
{
    // Every "\n" of the plain text is a paragraph break, and every break is one "\n".
    QString text;
    text.reserve(plain_.size() + qsizetype(lineEnds_.size()));
    std::size_t breakIndex = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < plain_.size(); ++i) {
        if (plain_[i] != u'\n')
            continue;
        text.append(QStringView(plain_).sliced(start, i - start));
        const QString &lineEnd = lineEndAt(breakIndex);
        // Editing can put a lone "\r" right before a "\n" line end (by emptying the line between
        // them); written as they stand, the two would read back as one "\r\n" and a line would
        // be lost, so that "\r" is written as "\r\n".
        const bool nextLineEmpty = i + 1 < plain_.size() && plain_[i + 1] == u'\n';
        if (lineEnd == u"\r" && nextLineEmpty && lineEndAt(breakIndex + 1).startsWith(u'\n'))
            text.append(u"\r\n");
        else
            text.append(lineEnd);
        ++breakIndex;
        start = i + 1;
    }
    text.append(QStringView(plain_).sliced(start));
    return text;
}

const QString &TextStorage::lineEndAt(std::size_t index) const
{
    return index < lineEnds_.size() ? lineEnds_[index] : lf();
}

QString TextStorage::plainString() const
{
    return plain_;
}

QString TextStorage::plainTextOfDocument() const
{
    QString raw = document_->toRawText();
    raw.replace(QChar(kParagraphSeparator), QLatin1Char('\n'));
    return raw;
}

int TextStorage::length() const
{
    return document_->characterCount() - 1;
}

void TextStorage::setString(const QString &text)
{
    replacingAll_ = true;
    document_->setPlainText(text);
    replacingAll_ = false;
    recordLineEnds(text);
    if (plain_.size() != length())  // QTextDocument split the text differently after all
        plain_ = plainTextOfDocument();
}

void TextStorage::replaceCharacters(int position, int length, const QString &text)
{
    const int total = this->length();
    const int from = std::clamp(position, 0, total);
    const int to = std::clamp(from + std::max(length, 0), from, total);
    QTextCursor cursor(document_);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

void TextStorage::replacePlainString(const QString &text)
{
    const Difference same = difference(plain_, text);
    const qsizetype oldEnd = plain_.size() - same.suffix;
    replaceCharacters(int(same.prefix), int(oldEnd - same.prefix),
                      text.sliced(same.prefix, text.size() - same.suffix - same.prefix));
}

TextStorage::Difference TextStorage::difference(QStringView from, QStringView to)
{
    const qsizetype shorter = std::min(from.size(), to.size());
    Difference same;
    while (same.prefix < shorter && from[same.prefix] == to[same.prefix])
        ++same.prefix;
    if (same.prefix > 0 && from[same.prefix - 1].isHighSurrogate())
        --same.prefix;
    while (same.suffix < shorter - same.prefix
           && from[from.size() - 1 - same.suffix] == to[to.size() - 1 - same.suffix])
        ++same.suffix;
    if (same.suffix > 0 && from[from.size() - same.suffix].isLowSurrogate())
        --same.suffix;
    return same;
}

void TextStorage::endTypingRun()
{
    // QTextDocument merges an edit into its last undo entry only while it counts as modified.
    document_->setModified(false);
}

// Records the line end of every paragraph break and builds the plain text in the same pass.
void TextStorage::recordLineEnds(const QString &text)
{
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
            lineEnds_.push_back(QStringLiteral("\r\n"));
            ++i;
        } else {
            lineEnds_.push_back(text[i] == u'\n' ? lf() : QString(text[i]));
        }
        start = i + 1;
    }
    plain_.append(QStringView(text).sliced(start));
    // Should QTextDocument ever split differently, the count still matches its paragraphs.
    lineEnds_.resize(std::size_t(document_->blockCount() - 1), lf());
}

int TextStorage::breaksBefore(int position) const
{
    const QTextBlock block = document_->findBlock(position);
    return block.isValid() ? block.blockNumber() : document_->blockCount() - 1;
}

int TextStorage::breaksWithin(int from, int to) const
{
    int count = 0;
    for (QTextBlock block = document_->findBlock(from); block.isValid() && block.next().isValid();
         block = block.next()) {
        const int separator = block.position() + block.length() - 1;
        if (separator >= to)
            break;
        if (separator >= from)
            ++count;
    }
    return count;
}

QString TextStorage::lineEndForNewBreak(std::size_t at) const
{
    if (at > 0 && isLineEnd(lineEnds_[at - 1]))
        return lineEnds_[at - 1];
    if (at < lineEnds_.size() && isLineEnd(lineEnds_[at]))
        return lineEnds_[at];
    return lf();
}

void TextStorage::contentsChanged(int position, int removed, int added)
{
    if (replacingAll_)
        return;
    updatePlainText(position, removed, added);
    updateLineEnds(position, added);
}

// QTextDocument's ranges may reach into the paragraph separator that ends every document, which
// the plain text does not hold; they are clamped to the text. Should a report ever fail to add
// up, the text is taken from the document afresh.
void TextStorage::updatePlainText(int position, int removed, int added)
{
    const qsizetype newLength = length();
    const qsizetype from = std::clamp<qsizetype>(position, 0, plain_.size());
    const qsizetype removedCount = std::clamp<qsizetype>(removed, 0, plain_.size() - from);
    const qsizetype addedCount = std::clamp<qsizetype>(added, 0, std::max<qsizetype>(newLength - from, 0));
    QString inserted;
    if (addedCount > 0) {
        QTextCursor cursor(document_);
        cursor.setPosition(int(from));
        cursor.setPosition(int(from + addedCount), QTextCursor::KeepAnchor);
        inserted = cursor.selectedText();
        inserted.replace(QChar(kParagraphSeparator), QLatin1Char('\n'));
    }
    plain_.replace(from, removedCount, inserted);
    if (plain_.size() != newLength)
        plain_ = plainTextOfDocument();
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
    const std::size_t before = std::size_t(breaksBefore(from));
    const std::size_t inside = std::size_t(breaksWithin(from, from + std::max(added, 0)));
    const std::size_t oldCount = lineEnds_.size();
    const std::size_t newCount = std::size_t(document_->blockCount() - 1);
    if (before > oldCount || before + inside > newCount || newCount - before - inside > oldCount - before) {
        lineEnds_.resize(newCount, lf());  // cannot happen for a consistent report; stay in step
        return;
    }
    const std::size_t after = newCount - before - inside;
    const std::size_t wasInside = oldCount - before - after;
    const std::size_t kept = std::min(wasInside, inside);
    const auto firstDropped = lineEnds_.begin() + std::ptrdiff_t(before + kept);
    lineEnds_.erase(firstDropped, firstDropped + std::ptrdiff_t(wasInside - kept));
    const QString lineEnd = lineEndForNewBreak(before + kept);
    lineEnds_.insert(lineEnds_.begin() + std::ptrdiff_t(before + kept), inside - kept, lineEnd);
}

}  // namespace platform
