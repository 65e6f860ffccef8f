/*
 * Turns one owned document into bytes on request, in four MIME kinds. The constructor rewrites
 * picture names in that document before a request can come, so the writers all read the same
 * altered text. A request passes the format check, then the cache, and reaches a writer only when
 * the cache has no entry.
 */
#include "sealed_mime_data.hpp"

#include "html_writer.hpp"
#include "markdown_writer.hpp"
#include "odf_writer.hpp"
#include "plain_text_writer.hpp"

#include <QTextBlock>
#include <QTextCursor>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Every picture the text does not carry in a data: URL becomes the placeholder, in name too:
// what names a file must not leave in the HTML, where the program that takes it would read it.
void nameUncarriedPictures(SealedTextDocument &text)
{
    const QString &placeholder = SealedTextDocument::placeholderUrl();
    // Collected first and changed afterwards, since a format change can merge or split the
    // fragments being iterated. The positions stay valid because formatting moves no characters.
    std::vector<std::pair<int, int>> uncarried;  // position and length
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (format.isValid() && !format.name().startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                uncarried.emplace_back(fragment.position(), fragment.length());
        }
    }
    QTextCursor picture(&text);
    for (const auto &[position, length] : uncarried) {
        picture.setPosition(position);
        picture.setPosition(position + length, QTextCursor::KeepAnchor);
        // With the selection's end as the cursor's position, charFormat() is that of the character
        // before it, the picture itself; size and other properties are kept and only the name
        // changes.
        QTextImageFormat format = picture.charFormat().toImageFormat();
        format.setName(placeholder);
        picture.setCharFormat(format);
    }
}

}  // namespace

// `text` must not be null: it is dereferenced at once.
SealedMimeData::SealedMimeData(std::unique_ptr<SealedTextDocument> text) : text_(std::move(text))
{
    nameUncarriedPictures(*text_);
}

SealedMimeData::~SealedMimeData() = default;

QStringList SealedMimeData::formats() const
{
    return {kPlainText, kHtml, kMarkdown, kOdf};
}

bool SealedMimeData::hasFormat(const QString &mimeType) const
{
    return formats().contains(mimeType);
}

QVariant SealedMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    // The answer is a QByteArray whatever type is asked for.
    Q_UNUSED(type);
    if (!hasFormat(mimeType))
        return {};
    auto written = written_.find(mimeType);
    if (written == written_.end())
        written = written_.insert(mimeType, write(mimeType));
    return *written;
}

QByteArray SealedMimeData::write(const QString &mimeType) const
{
    if (mimeType == kPlainText)
        return PlainTextWriter::write(*text_).toUtf8();
    if (mimeType == kHtml)
        return HtmlWriter::write(*text_).toUtf8();
    if (mimeType == kMarkdown)
        return MarkdownWriter::write(*text_).toUtf8();
    // Any other kind would land here too, so callers check hasFormat first.
    return OdfWriter::write(*text_);
}

}  // namespace platform
