#include "sealed_mime_data.hpp"

#include "html_writer.hpp"
#include "markdown_writer.hpp"
#include "odf_writer.hpp"
#include "plain_text_writer.hpp"

namespace platform {

SealedMimeData::SealedMimeData(std::unique_ptr<SealedTextDocument> text) : text_(std::move(text)) {}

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
    return OdfWriter::write(*text_);
}

}  // namespace platform
