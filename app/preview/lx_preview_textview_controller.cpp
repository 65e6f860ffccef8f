#include "preview/lx_preview_textview_controller.hpp"

#include "modules/kestro_logging.hpp"
#include "modules/lx_color.hpp"
#include "source_text/lx_gap_highlighter.hpp"
#include "source_text/lx_text_attribute_table.hpp"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <array>

LXPreviewTextviewController::LXPreviewTextviewController() = default;

LXPreviewTextviewController::~LXPreviewTextviewController()
{
    gap_highlighter_.reset();
    // The view belongs to its window while it is shown there; deleting it takes it out.
    delete view_.data();
}

LXPreviewTextview *LXPreviewTextviewController::view()
{
    if (!view_)
        view_ = new LXPreviewTextview(page_size_source_);
    return view_;
}

QTextDocument *LXPreviewTextviewController::document()
{
    return view()->document();
}

void LXPreviewTextviewController::set_page_size_source(const LXPreviewTextview::PageSizeSource &source)
{
    page_size_source_ = source;
    if (view_) {
        view_->set_page_size_source(source);
        view_->apply_paginated_frame();
    }
}

void LXPreviewTextviewController::page_layout_changed()
{
    if (view_)
        view_->apply_paginated_frame();
}

QTextCharFormat LXPreviewTextviewController::gap_attributes() const
{
    QTextCharFormat attributes;
    attributes.setFont(task_font(), QTextCharFormat::FontPropertiesAll);
    attributes.setForeground(LXColor::gap_source_color());
    return attributes;
}

LXGapHighlighter *LXPreviewTextviewController::gap_highlighter()
{
    if (!gap_highlighter_)
        gap_highlighter_ = std::make_unique<LXGapHighlighter>(view(), nullptr, gap_attributes());
    return gap_highlighter_.get();
}

std::optional<LXPreviewTextviewController::Style> LXPreviewTextviewController::style_for(const QString &tag)
{
    if (tag == QLatin1String("task_text") || tag == QLatin1String("key_headline"))
        return Style::Task;
    if (tag == QLatin1String("hint_words"))
        return Style::Hints;
    if (tag == QLatin1String("gap_text"))
        return Style::Text;
    if (tag == QLatin1String("folding_mark"))
        return Style::Bare;
    if (tag == QLatin1String("key"))
        return Style::Key;
    return std::nullopt;
}

bool LXPreviewTextviewController::styles_all(const Exercise &sections)
{
    for (const LXTextProcessor::Section &section : sections) {
        if (!style_for(section.tag)) {
            qCWarning(kestroLog) << "The preview has no style for the section" << section.tag;
            return false;
        }
    }
    return true;
}

class LXPreviewTextviewController::CursorSink : public TextSink {
public:
    explicit CursorSink(QTextCursor &cursor) : cursor_(cursor) {}
    void set_block_format(const QTextBlockFormat &format) override { cursor_.setBlockFormat(format); }
    void insert_text(const QString &text, const QTextCharFormat &format) override { cursor_.insertText(text, format); }

private:
    QTextCursor &cursor_;
};

// Paragraphs as QTextCursor::insertText makes them: each break ("\r\n" counting as one) ends the
// paragraph and starts one in the block format the insertion began in, its mark in the run's format.
class LXPreviewTextviewController::ParagraphSink : public TextSink {
public:
    explicit ParagraphSink(platform::text::RtfText &text) : text_(text) {}
    void set_block_format(const QTextBlockFormat &format) override { text_.paragraphs.back().format = format; }
    void insert_text(const QString &text, const QTextCharFormat &format) override
    {
        const QTextBlockFormat block = text_.paragraphs.back().format;
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype end = i;
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            const char16_t c = text[i].unicode();
            if (c != u'\n' && c != u'\r' && c != 0x2029 && c != 0xFDD0 && c != 0xFDD1)
                continue;
            append(text, start, end, format);
            text_.paragraphs.push_back({block, format, {}});
            start = i + 1;
        }
        append(text, start, text.size(), format);
    }

private:
    // The runs share the inserted string rather than copy their part of it.
    void append(const QString &text, qsizetype from, qsizetype to, const QTextCharFormat &format)
    {
        if (to > from)
            text_.paragraphs.back().runs.push_back({text, format, from, to - from});
    }
    platform::text::RtfText &text_;
};

bool LXPreviewTextviewController::create_update_string(const Exercise &sections, QTextCursor &cursor)
{
    if (!styles_all(sections))
        return false;
    CursorSink sink(cursor);
    fill(sections, sink);
    return true;
}

std::optional<platform::text::RtfText> LXPreviewTextviewController::styled_text(const Exercise &sections)
{
    if (!styles_all(sections))
        return std::nullopt;
    platform::text::RtfText text;
    text.default_font = default_font();  // the preview document's (LXPreviewTextview::setup_document)
    text.points_per_pixel = 72.0 / view()->layout_device()->logicalDpiX();
    ParagraphSink sink(text);
    fill(sections, sink);
    return text;
}

void LXPreviewTextviewController::fill(const Exercise &sections, TextSink &sink)
{
    const qsizetype last = sections.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const LXTextProcessor::Section &section = sections[i];
        if (section.text.isEmpty())
            continue;
        insert_section(sink, *style_for(section.tag), i == last ? section.text : section.text + QStringLiteral("\n\n"));
    }
}

void LXPreviewTextviewController::insert_section(TextSink &sink, Style style, const QString &text)
{
    QTextCharFormat chars;
    QTextBlockFormat paragraph;
    // The view's layout device, not the document's layout: asking a document for its layout makes
    // one, and a document being filled without one fills several times faster.
    const QPaintDevice *device = view()->layout_device();
    switch (style) {
    case Style::Task:
        chars.setFont(task_font(), QTextCharFormat::FontPropertiesAll);
        paragraph = task_paragraph_style().block_format(task_font(), device);
        break;
    case Style::Hints:
        paragraph = hints_paragraph_style().block_format(default_font(), device);
        break;
    case Style::Text:
    case Style::Key:
        chars.setFont(text_font(), QTextCharFormat::FontPropertiesAll);
        paragraph = text_paragraph_style().block_format(text_font(), device);
        break;
    case Style::Bare:
        break;
    }
    // The section's first paragraph may be the empty one the section before it left.
    sink.set_block_format(paragraph);
    if (style == Style::Key)
        insert_key(sink, text, chars);
    else
        sink.insert_text(text, chars);
}

void LXPreviewTextviewController::insert_key(TextSink &sink, const QString &text, const QTextCharFormat &format)
{
    // The gaps, their hints and keys as the gap highlighter reads the markup, written with the
    // formats it gives them over the key's own.
    LXTextAttributeTable markup;
    markup.reset(text);
    const LXGapHighlighter *highlighter = gap_highlighter();
    // One format object per kind of run: QTextDocument looks each format up by its hash, which a
    // format computes once and keeps, so a format made anew for every run is hashed every time.
    std::array<QTextCharFormat, 3> styled;
    for (const auto kind : {LXTextAttributeTable::RunKind::Gap, LXTextAttributeTable::RunKind::Hint,
                            LXTextAttributeTable::RunKind::Key}) {
        styled[std::size_t(kind)] = format;
        styled[std::size_t(kind)].merge(highlighter->format_for(kind));
    }
    qsizetype at = 0;
    for (const LXTextAttributeTable::Run &run : markup.runs_in(text, 0, text.size())) {
        if (run.start > at)
            sink.insert_text(text.mid(at, run.start - at), format);
        sink.insert_text(text.mid(run.start, run.length), styled[std::size_t(run.kind)]);
        at = run.start + run.length;
    }
    if (at < text.size())
        sink.insert_text(text.mid(at), format);
}

template <typename Fill>
void LXPreviewTextviewController::replace_text(Fill fill)
{
    LXPreviewTextview *preview = view();
    // A rebuild in place keeps the part of the page the user is looking at.
    const int vertical = preview->verticalScrollBar()->value();
    const int horizontal = preview->horizontalScrollBar()->value();
    preview->apply_paginated_frame();
    // The new text goes into a new document that has no layout yet, and the view then lays it out
    // once, lazily, from the top: filling the shown document would lay out the whole exercise
    // before the call returns.
    QTextDocument *document = preview->new_document();
    QTextCursor cursor(document);
    // One edit block: outside one each insertion places the caret anew, which shapes its whole
    // paragraph to find the caret's x (the key's many runs shaped its paragraphs over and over).
    cursor.beginEditBlock();
    fill(cursor);
    cursor.endEditBlock();
    preview->replace_document(document);
    preview->scroll_to(vertical, horizontal);
}

bool LXPreviewTextviewController::setString(const Exercise &sections)
{
    if (!styles_all(sections))
        return false;
    replace_text([&](QTextCursor &cursor) { create_update_string(sections, cursor); });
    return true;
}

void LXPreviewTextviewController::setString(const QString &text)
{
    replace_text([&](QTextCursor &cursor) { cursor.insertText(text, QTextCharFormat()); });
}

QString LXPreviewTextviewController::string() const
{
    return view_ ? view_->toPlainText() : QString();
}
