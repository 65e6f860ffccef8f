/*
 * Appends pasted content to one string as plain text, putting as many line ends before a block or
 * item as the caller asks for.
 */
#include "pasted_text_writer.hpp"

namespace platform {

void PastedTextWriter::openBlock(BlockKind, int lines, bool)
{
    text_ += QString(lines, u'\n');
}

void PastedTextWriter::writeText(QStringView text, Look)
{
    const qsizetype from = text_.size();
    text_ += text;
    // Starts at the newly added text, so earlier output is not scanned again.
    for (qsizetype i = from; i < text_.size(); ++i) {
        if (text_[i] == QChar::Nbsp)
            text_[i] = u' ';
    }
}

void PastedTextWriter::writeItem(bool begin, int lines, QStringView lead)
{
    if (!begin)
        return;
    text_ += QString(lines, u'\n');
    text_ += lead;
}

}  // namespace platform
