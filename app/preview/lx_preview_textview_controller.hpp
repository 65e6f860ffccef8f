#pragma once
// The controller of a document window's preview. It turns the generator's exercise sections into
// the styled text of its preview view and is the one way to the preview's document for printing
// and RTF export; the same styled text comes without a document too (styled_text), for an RTF
// export while the preview is not shown.
//
// Sections. Each non-empty section is styled by its tag:
//   task_text, key_headline  bold Helvetica 12, task paragraph style (left, 1.0, 1.0)
//   hint_words               no font (the document's default), hints paragraph style (centred, 1.6, 1.2)
//   gap_text                 Geneva 11, text paragraph style (left, 1.6, 1.2)
//   folding_mark             nothing at all: default font and paragraph
//   key                      as gap_text; every gap in it, both markers included, laid over with
//                            the preview's gap attributes (bold Helvetica 12 in the gap colour) by
//                            the preview's own gap highlighter, hints and keys as it styles them
// An empty section leaves no trace. Every section but the one at the last position of the list gets
// "\n\n" behind it, styled as its section: whether a section is last goes by its position in the
// list, so when the last section is empty, the one shown before it keeps its blank line.
// A tag without a style is an error that leaves the preview as it was.

#include "platform/text/rtf_writer.hpp"
#include "preview/lx_preview_font_style_module.hpp"
#include "preview/lx_preview_textview.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <QObject>
#include <QPointer>
#include <QTextCharFormat>
#include <memory>
#include <optional>

class LXGapHighlighter;
class QTextCursor;
class QTextDocument;

class LXPreviewTextviewController : public QObject, public LXPreviewFontStyleModule {
    Q_OBJECT
public:
    using Exercise = LXTextProcessor::Exercise;

    LXPreviewTextviewController();
    ~LXPreviewTextviewController() override;

    // The preview view, made on the first call at the current page size; the same view from then on.
    LXPreviewTextview *view();
    bool has_view() const { return !view_.isNull(); }
    // The preview's document (the view's), as the last refresh left it. Printing clones it; RTF
    // export reads it. Every refresh shows a new document, so callers ask again after setString.
    QTextDocument *document();
    int tag() { return view()->tag(); }

    // Where the page size comes from, in points (the document's page layout). Without one the
    // preview is an A4 sheet.
    void set_page_size_source(const LXPreviewTextview::PageSizeSource &source);
    // The page layout changed: the view takes the new page width now.
    void page_layout_changed();

    // Replaces the whole preview with the styled sections. False, changing nothing, when a section
    // has a tag without a style.
    bool setString(const Exercise &sections);
    // Replaces the whole preview with a plain text, unstyled.
    void setString(const QString &text);
    // The preview's plain text.
    QString string() const;

    // The gap attributes of the key: a new set on every call.
    QTextCharFormat gap_attributes() const;
    // The highlighter that styles the key's gaps, made on first use.
    LXGapHighlighter *gap_highlighter();

    // Writes the styled sections at `cursor`. False, writing nothing, for a tag without a style.
    bool create_update_string(const Exercise &sections, QTextCursor &cursor);
    // The styled sections as paragraphs and runs, exactly as setString would fill the preview's
    // document with them, but without one (RTF is written from them at a fraction of the cost of
    // a document). None for a tag without a style.
    std::optional<platform::text::RtfText> styled_text(const Exercise &sections);

private:
    // Where styled text goes: a QTextCursor, or paragraphs and runs.
    class TextSink {
    public:
        virtual ~TextSink() = default;
        virtual void set_block_format(const QTextBlockFormat &format) = 0;
        virtual void insert_text(const QString &text, const QTextCharFormat &format) = 0;
    };
    class CursorSink;
    class ParagraphSink;

    enum class Style { Task, Hints, Text, Bare, Key };
    static std::optional<Style> style_for(const QString &tag);
    static bool styles_all(const Exercise &sections);
    void fill(const Exercise &sections, TextSink &sink);
    void insert_section(TextSink &sink, Style style, const QString &text);
    void insert_key(TextSink &sink, const QString &text, const QTextCharFormat &format);
    template <typename Fill>
    void replace_text(Fill fill);

    QPointer<LXPreviewTextview> view_;
    std::unique_ptr<LXGapHighlighter> gap_highlighter_;
    LXPreviewTextview::PageSizeSource page_size_source_;
};
