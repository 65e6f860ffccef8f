#pragma once
// The HTML written for pasted content: the body's paragraphs as <p>, <h1>…<h6> or a <p> that
// keeps its white space, each begun with its content (a paragraph left empty, of a line break
// alone, is one Qt keeps); a table's cell or a list's item one paragraph that keeps its white space
// (the sink has folded what is not preformatted), its inner boundaries line breaks; bold, italic,
// underline and super- or subscript as <b>, <i>, <u>, <sup> or <sub> around each run of text, never
// nested deeper than those four and closed before any other element begins or ends; an open
// paragraph closed before a table, row, cell, list or item begins or ends; tables with a thin
// frame; pictures as <img> of the source given. Text and attribute values are escaped. Every
// element written counts: past PastedHtml::kMaxElements the writer gives up (abandoned).

#include "pasted_content_sink.hpp"

namespace platform {

class PastedHtmlWriter : public PastedContentSink {
public:
    explicit PastedHtmlWriter(qsizetype maxLength) : PastedContentSink(maxLength, Output::Html) {}

    bool abandoned() const override;
    QString take() { return std::move(html_); }

protected:
    void openBlock(BlockKind kind, int lines, bool afterStructure) override;
    void closeBlock() override;
    void writeText(QStringView text, Look look) override;
    void writeBreak() override;
    void writePicture(const QString &source) override;
    void writeTable(bool begin) override;
    void writeRow(bool begin) override;
    void writeCell(bool begin, bool header) override;
    void writeList(bool begin, bool ordered) override;
    void writeItem(bool begin, int lines, QStringView lead) override;

private:
    // The body's paragraphs are elements; a cell or an item is one paragraph, broken into lines.
    enum class Container { Body, Other };

    void element(QLatin1String tag);
    void element(const QString &tag);
    void beginContent();
    void openLook(Look look);
    void closeLook();
    void appendEscaped(QStringView text, bool attribute);

    QString html_;
    qsizetype elements_ = 0;
    std::vector<Container> containers_{Container::Body};
    QString blockStart_;  // what begins the body's open paragraph, until content is written in it
    QString blockEnd_;    // what ends it; empty when none is open
    Look open_;
};

}  // namespace platform
