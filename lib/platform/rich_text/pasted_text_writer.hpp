#pragma once
// The plain text of pasted content, as a browser's plain-text copy of the page reads: paragraphs,
// headings and whole lists and tables a blank line apart, other blocks and line breaks line ends;
// a list's items on lines of their own after their marker, a row's cells a tab apart; no-break
// spaces as blanks (as Qt's plain text has them), pictures as nothing. It is given lists, but no
// tables, only their lines.

#include "pasted_content_sink.hpp"

namespace platform {

class PastedTextWriter : public PastedContentSink {
public:
    explicit PastedTextWriter(qsizetype maxLength) : PastedContentSink(maxLength, Output::PlainText) {}

    QString take() { return std::move(text_); }

protected:
    void openBlock(BlockKind kind, int lines, bool afterStructure) override;
    void writeText(QStringView text, Look look) override;
    void writeBreak() override { text_ += u'\n'; }
    void writePicture(const QString &) override {}
    void writeItem(bool begin, int lines, QStringView lead) override;
    void writeIndent(int columns) override { text_ += QString(columns, u' '); }
    void writeSeparator() override { text_ += u'\t'; }

private:
    QString text_;
};

}  // namespace platform
