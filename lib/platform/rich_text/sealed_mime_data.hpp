#pragma once
// What leaves a text view that reads no file (a copy, a cut, a drag), in the kinds a Qt text view
// offers another program: plain text, HTML, Markdown and the office text format (ODF). Each is
// written, when another program first asks for it, from a sealed copy of the selection made at
// the moment of the copy (SealedTextDocument::copyOf), by a writer that makes it read in the
// program that takes it like the text (PlainTextWriter, HtmlWriter, MarkdownWriter, OdfWriter):
// Qt's own plain text has no list marks and runs a row's cells together, its Markdown pads every
// table cell to its column's widest and drops superscripts, its ODF breaks a table after a list.
// A picture leaves as the bytes the text carries it in (its data: URL in HTML and Markdown, the
// decoded picture in ODF); one that was not carried is named as its placeholder in the copy, so
// that no kind names a file, and no writer resolves a picture's name as one. (Qt's own copy
// writes the office format from a plain document, which reads the file a picture names, a named
// pipe or /dev/zero without end.)

#include "sealed_text_document.hpp"

#include <QHash>
#include <QMimeData>
#include <memory>

namespace platform {

class SealedMimeData : public QMimeData {
    Q_OBJECT
public:
    static inline const QString kPlainText = QStringLiteral("text/plain");
    static inline const QString kHtml = QStringLiteral("text/html");
    static inline const QString kMarkdown = QStringLiteral("text/markdown");
    static inline const QString kOdf = QStringLiteral("application/vnd.oasis.opendocument.text");

    explicit SealedMimeData(std::unique_ptr<SealedTextDocument> text);
    ~SealedMimeData() override;

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    QByteArray write(const QString &mimeType) const;

    std::unique_ptr<SealedTextDocument> text_;
    mutable QHash<QString, QByteArray> written_;
};

}  // namespace platform
