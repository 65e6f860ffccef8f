#pragma once
// The plain text of pasted content: paragraphs and line breaks as line ends, no-break spaces as
// blanks (as Qt's plain text has them), pictures as nothing. It is given no tables or lists, only
// their lines: a row's cells side by side with a blank between them, each item a line.

#include "pasted_content_sink.hpp"

namespace platform {

class PastedTextWriter : public PastedContentSink {
public:
    using PastedContentSink::PastedContentSink;

    QString take() { return std::move(text_); }

protected:
    void openBlock(BlockKind kind, bool separated) override;
    void writeText(QStringView text, Look look) override;
    void writeBreak() override { text_ += u'\n'; }
    void writePicture(const QString &) override {}
    qsizetype pictureLength() const override { return 0; }

private:
    QString text_;
};

}  // namespace platform
