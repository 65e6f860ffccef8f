#include "pasted_text_writer.hpp"

namespace platform {

void PastedTextWriter::openBlock(BlockKind, bool separated)
{
    if (separated)
        text_ += u'\n';
}

void PastedTextWriter::writeText(QStringView text, Look)
{
    const qsizetype from = text_.size();
    text_ += text;
    for (qsizetype i = from; i < text_.size(); ++i) {
        if (text_[i] == QChar::Nbsp)
            text_[i] = u' ';
    }
}

}  // namespace platform
