#pragma once
// The QTextDocument that an editor shows of a TextStorage, and the storage's editor: the document
// is built from the storage's text when first asked for, attached to the storage for its whole
// life, and every change of the document, whoever makes it (typing, undo, a cursor of the
// editor), is reported to the storage, which keeps its text and line ends in step. Edits the
// storage makes itself (replaceCharacters, replacePlainString) go through the document as edits
// of the editor's kind, so they join the document's undo history.
//
// The storage knows nothing of QTextDocument; this is the one place that links the two.

#include "platform/foundation/text_storage.hpp"

#include <QObject>

class QTextDocument;

namespace platform {

class TextDocumentBinding : public QObject, public TextStorage::Editor {
    Q_OBJECT
public:
    // The document of `storage`, built and attached on the first call; the same one from then on.
    // Its own undo history starts empty when it is built.
    static QTextDocument *textDocument(TextStorage &storage);

    QString plainText() const override;
    QString plainText(int from, int to) const override;
    int length() const override;
    int paragraphBreaks() const override;
    int breaksBefore(int position) const override;
    int breaksWithin(int from, int to) const override;
    bool reads(int from, QStringView text) const override;
    void setPlainText(const QString &text) override;
    void replace(int from, int to, const QString &text) override;
    void replaceStretches(const std::vector<TextStorage::Stretch> &stretches, const QString &text) override;
    void endTypingRun() override;

private:
    explicit TextDocumentBinding(TextStorage &storage);

    QTextDocument *document_;
};

// The document of `storage` (TextDocumentBinding::textDocument).
inline QTextDocument *textDocumentOf(TextStorage &storage)
{
    return TextDocumentBinding::textDocument(storage);
}

}  // namespace platform
