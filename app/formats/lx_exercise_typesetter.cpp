#include "formats/lx_exercise_typesetter.hpp"

#include "base/kestro_logging.hpp"
#include "formats/lx_color.hpp"
#include "formats/lx_gap_formats.hpp"
#include "text_processor/lx_gap_hint.hpp"
#include "text_processor/lx_gap_parts.hpp"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <array>
#include <limits>

QPaintDevice *LXExerciseTypesetter::layout_device()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        constexpr int kDotsPerMeterAt72Dpi = 2835;
        image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
        image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
        return image;
    }();
    return &device;
}

void LXExerciseTypesetter::setup_document(QTextDocument &document)
{
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(default_font());
    document.setDocumentMargin(TEXT_INSET * layout_device()->logicalDpiX() / 72.0);
}

QTextCharFormat LXExerciseTypesetter::gap_attributes()
{
    QTextCharFormat attributes;
    attributes.setFont(task_font(), QTextCharFormat::FontPropertiesAll);
    attributes.setForeground(LXColor::gap_source_color());
    return attributes;
}

std::optional<LXExerciseTypesetter::Style> LXExerciseTypesetter::style_for(const QString &tag)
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

bool LXExerciseTypesetter::styles_all(const Exercise &sections)
{
    for (const LXTextProcessor::Section &section : sections) {
        if (!style_for(section.tag)) {
            qCWarning(kestroLog) << "The preview has no style for the section" << section.tag;
            return false;
        }
    }
    return true;
}

bool LXExerciseTypesetter::reads_right_unshaped(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Latin, IPA, Greek, Cyrillic, Armenian and the combining accents; Latin Extended Additional,
        // Greek Extended, punctuation and symbols; the Latin ligatures.
        if (u < 0x0590 || (u >= 0x1E00 && u < 0x2C00) || (u >= 0xFB00 && u <= 0xFB06))
            continue;
        return false;
    }
    return true;
}

LXExerciseTypesetter::RunFormat::RunFormat(const QTextCharFormat &format) : shaped(format), unshaped(format)
{
    unshaped.setFontStyleStrategy(QFont::PreferNoShaping);
}

// Paragraphs as QTextCursor::insertText makes them: each break ("\r\n" counting as one) ends the
// paragraph and starts one in the section's block format (without the page break of its first
// paragraph), its mark in the run's format.
class LXExerciseTypesetter::ParagraphSink {
public:
    explicit ParagraphSink(platform::text::RtfText &text) : text_(text) {}
    void set_block_format(const QTextBlockFormat &format)
    {
        block_ = format;
        text_.paragraphs.back().format = format;
    }
    // The paragraph being written starts a new page, with the empty ones right before it (the
    // blank lines the sections before leave): one of those that no longer fits at the foot of a
    // page would stand alone on the next, and the break would leave that page blank. Nothing
    // breaks when only empty paragraphs stand before it. The paragraphs the text opens take the
    // format without the break.
    void break_page_before()
    {
        std::size_t first = text_.paragraphs.size() - 1;
        while (first > 0 && text_.paragraphs[first - 1].runs.empty())
            --first;
        if (first > 0)
            text_.paragraphs[first].format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    }
    void insert_text(const QString &text, const RunFormat &format)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype end = i;
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            const char16_t c = text[i].unicode();
            if (c != u'\n' && c != u'\r' && c != 0x2029 && c != 0xFDD0 && c != 0xFDD1)
                continue;
            append(text, start, end, format);
            text_.paragraphs.push_back({block_, format.shaped, {}});
            start = i + 1;
        }
        append(text, start, text.size(), format);
    }

private:
    // The runs share the inserted string rather than copy their part of it.
    void append(const QString &text, qsizetype from, qsizetype to, const RunFormat &format)
    {
        if (to <= from)
            return;
        const bool unshaped = reads_right_unshaped(QStringView(text).sliced(from, to - from));
        text_.paragraphs.back().runs.push_back({text, unshaped ? format.unshaped : format.shaped, from, to - from});
    }

    platform::text::RtfText &text_;
    QTextBlockFormat block_;  // the section's, for the paragraphs its line breaks open
};

bool LXExerciseTypesetter::write(const Exercise &sections, QTextCursor &cursor, const QPaintDevice *device)
{
    const std::optional<platform::text::RtfText> text = styled_text(sections, device);
    if (!text)
        return false;
    write_paragraphs(*text, 0, std::numeric_limits<qsizetype>::max(), cursor);
    return true;
}

std::optional<platform::text::RtfText> LXExerciseTypesetter::styled_text(const Exercise &sections,
                                                                         const QPaintDevice *device)
{
    if (!styles_all(sections))
        return std::nullopt;
    platform::text::RtfText text;
    text.default_font = default_font();  // an exercise page's (setup_document)
    text.points_per_pixel = 72.0 / device->logicalDpiX();
    ParagraphSink sink(text);
    fill(sections, sink, device);
    return text;
}

qsizetype LXExerciseTypesetter::write_paragraphs(const platform::text::RtfText &text, qsizetype from,
                                                 qsizetype characters, QTextCursor &cursor)
{
    const auto count = qsizetype(text.paragraphs.size());
    qsizetype written = 0;
    qsizetype next = from;
    for (; next < count && written < characters; ++next) {
        const platform::text::RtfParagraph &paragraph = text.paragraphs[std::size_t(next)];
        if (next == 0)
            cursor.setBlockFormat(paragraph.format);
        else
            cursor.insertBlock(paragraph.format, paragraph.marks);
        for (const platform::text::RtfRun &run : paragraph.runs) {
            cursor.insertText(run.view().toString(), run.format);
            written += run.view().size();
        }
        ++written;  // the paragraph's break
    }
    return next;
}

std::unique_ptr<QTextDocument> LXExerciseTypesetter::typeset(const Exercise &sections, qreal page_width)
{
    if (!styles_all(sections))
        return nullptr;
    auto document = std::make_unique<QTextDocument>();
    setup_document(*document);
    QTextCursor cursor(document.get());
    // One edit block: outside one each insertion places the caret anew, which shapes its whole
    // paragraph to find the caret's x.
    cursor.beginEditBlock();
    write(sections, cursor);
    cursor.endEditBlock();
    document->documentLayout()->setPaintDevice(layout_device());
    document->setTextWidth(page_width * layout_device()->logicalDpiX() / 72.0);
    return document;
}

void LXExerciseTypesetter::fill(const Exercise &sections, ParagraphSink &sink, const QPaintDevice *device)
{
    const qsizetype last = sections.size() - 1;
    bool key_begun = false;
    for (qsizetype i = 0; i <= last; ++i) {
        const LXTextProcessor::Section &section = sections[i];
        if (section.text.isEmpty())
            continue;
        // The key starts a page of its own, so that the sheet prints without its answers; a key
        // without a headline starts it with its own first line.
        const bool starts_key =
            !key_begun && (section.tag == QLatin1String("key_headline") || section.tag == QLatin1String("key"));
        key_begun = key_begun || starts_key;
        const QString text = unbroken_text(section);
        insert_section(sink, *style_for(section.tag), i == last ? text : text + QStringLiteral("\n\n"), starts_key,
                       device);
    }
}

QString LXExerciseTypesetter::with_unbroken_choice_fields(QString text)
{
    // Most texts hold no choice list: a scan for the mark's first character rules them out at
    // a fraction of the cost of a search for the mark and its blank.
    for (const QString &mark : {LXGapHint::CHECKBOX, LXGapHint::CORRECT_MARKER}) {
        if (text.contains(mark.front()))
            text.replace(mark + u' ', mark + QChar(QChar::Nbsp));
    }
    return text;
}

QString LXExerciseTypesetter::with_unbroken_word_bank_entries(QString text)
{
    // The entries stand between quotation marks, joined by " - ": every blank but the joiners'. A
    // text of another form (a preview typed over) is left as it is.
    static const QString joiner = QStringLiteral("\" - \"");
    if (text.size() < 2 || !text.startsWith(u'"') || !text.endsWith(u'"'))
        return text;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype at = text.indexOf(joiner, from);
        const qsizetype end = at < 0 ? text.size() : at;
        for (qsizetype i = from; i < end; ++i) {
            if (text[i] == u' ')
                text[i] = QChar(QChar::Nbsp);
        }
        from = at < 0 ? text.size() : at + joiner.size();
    }
    return text;
}

QString LXExerciseTypesetter::unbroken_text(const LXTextProcessor::Section &section)
{
    QString text = with_unbroken_choice_fields(section.text);
    if (section.tag == QLatin1String("hint_words"))
        text = with_unbroken_word_bank_entries(std::move(text));
    return text;
}

void LXExerciseTypesetter::insert_section(ParagraphSink &sink, Style style, const QString &text, bool new_page,
                                          const QPaintDevice *device)
{
    QTextCharFormat chars;
    QTextBlockFormat paragraph;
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
    if (new_page)
        sink.break_page_before();
    if (style == Style::Key)
        insert_key(sink, text, chars);
    else
        sink.insert_text(text, RunFormat(chars));
}

void LXExerciseTypesetter::insert_key(ParagraphSink &sink, const QString &text, const QTextCharFormat &key_format)
{
    // The gaps, their hints and keys as the gap markup reads, written with the formats the key's
    // gaps show over the key's own.
    const LXGapFormats gap_formats(gap_attributes());
    // One format object per kind of run: QTextDocument looks each format up by its hash, which a
    // format computes once and keeps, so a format made anew for every run is hashed every time.
    const RunFormat format(key_format);
    std::array<RunFormat, 3> styled;
    for (const auto kind : {LXGapParts::RunKind::Gap, LXGapParts::RunKind::Hint, LXGapParts::RunKind::Key}) {
        QTextCharFormat merged = key_format;
        merged.merge(gap_formats.format_for(kind));
        styled[std::size_t(kind)] = RunFormat(merged);
    }
    qsizetype at = 0;
    for (const LXGapParts::Run &run : LXGapParts::runs(text)) {
        if (run.start > at)
            sink.insert_text(text.mid(at, run.start - at), format);
        sink.insert_text(text.mid(run.start, run.length), styled[std::size_t(run.kind)]);
        at = run.start + run.length;
    }
    if (at < text.size())
        sink.insert_text(text.mid(at), format);
}
