#include "text_document_binding.hpp"

#include "editor_text_layout.hpp"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace platform {

namespace {

constexpr char16_t kParagraphSeparator = 0x2029;

QString withLineFeeds(QString text)
{
    text.replace(QChar(kParagraphSeparator), QLatin1Char('\n'));
    return text;
}

}  // namespace

QTextDocument *TextDocumentBinding::textDocument(TextStorage &storage)
{
    if (auto *binding = dynamic_cast<TextDocumentBinding *>(storage.editor()))
        return binding->document_;
    auto *binding = new TextDocumentBinding(storage);
    storage.attachEditor(binding);
    return binding->document_;
}

TextDocumentBinding::TextDocumentBinding(TextStorage &storage) : QObject(&storage), document_(new QTextDocument(this))
{
    document_->setPlainText(storage.plainString());
    // QTextDocument reports its edits (contentsChange) only once it has a layout. An editor's:
    // a keystroke lays out the paragraphs it changed, not every paragraph after them. Set before
    // anything follows the document, since QTextDocument reports a new layout as a change of
    // the whole text.
    document_->setDocumentLayout(new EditorTextLayout(document_));
    connect(document_, &QTextDocument::contentsChange, this, [&storage](int position, int removed, int added) {
        storage.editorContentsChanged(position, removed, added);
    });
    connect(document_, &QTextDocument::undoCommandAdded, &storage, &TextStorage::undoCommandAdded);
}

QString TextDocumentBinding::plainText() const
{
    return withLineFeeds(document_->toRawText());
}

QString TextDocumentBinding::plainText(int from, int to) const
{
    QTextCursor cursor(document_);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return withLineFeeds(cursor.selectedText());
}

int TextDocumentBinding::length() const
{
    return document_->characterCount() - 1;
}

int TextDocumentBinding::paragraphBreaks() const
{
    return document_->blockCount() - 1;
}

int TextDocumentBinding::breaksBefore(int position) const
{
    const QTextBlock block = document_->findBlock(position);
    return block.isValid() ? block.blockNumber() : document_->blockCount() - 1;
}

int TextDocumentBinding::breaksWithin(int from, int to) const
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

bool TextDocumentBinding::reads(int from, QStringView text) const
{
    qsizetype at = 0;
    int position = from;
    for (QTextBlock block = document_->findBlock(from); block.isValid(); block = block.next()) {
        const QString paragraph = block.text();
        const qsizetype offset = position - block.position();
        const qsizetype count = std::min(paragraph.size() - offset, text.size() - at);
        if (offset < 0 || count < 0 || QStringView(paragraph).sliced(offset, count) != text.sliced(at, count))
            return false;
        at += count;
        position += int(count);
        if (at == text.size())
            return true;
        // The paragraph's end: a break, unless it is the one that closes the document.
        if (text[at] != u'\n' || !block.next().isValid())
            return false;
        ++at;
        ++position;
    }
    return at == text.size();
}

void TextDocumentBinding::setPlainText(const QString &text)
{
    document_->setPlainText(text);
}

void TextDocumentBinding::replace(int from, int to, const QString &text)
{
    QTextCursor cursor(document_);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

void TextDocumentBinding::replaceStretches(const std::vector<TextStorage::Stretch> &stretches, const QString &text)
{
    QTextCursor cursor(document_);
    const QTextCharFormat format = cursor.charFormat();
    cursor.beginEditBlock();
    // From the back, so that the positions of the stretches before each edit stay valid.
    for (auto stretch = stretches.rbegin(); stretch != stretches.rend(); ++stretch) {
        cursor.setPosition(int(stretch->position));
        cursor.setPosition(int(stretch->position + stretch->removed), QTextCursor::KeepAnchor);
        cursor.insertText(text.sliced(stretch->insertedFrom, stretch->insertedLength), format);
    }
    cursor.endEditBlock();
}

void TextDocumentBinding::endTypingRun()
{
    // QTextDocument merges an edit into its last undo entry only while it counts as modified.
    document_->setModified(false);
}

}  // namespace platform
