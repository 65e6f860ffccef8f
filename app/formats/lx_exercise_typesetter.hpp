#pragma once
// Sets the exercise's sections in type: the one styling that the preview shows and that printing
// and the RTF and PDF exports write, so that every reader of an exercise sees the same text in the
// same fonts, paragraphs and lines.
//
// Sections. Each non-empty section is styled by its tag:
//   task_text, key_headline  bold Helvetica 12, task paragraph style (left, 1.0, 1.0)
//   hint_words               no font (the document's default), hints paragraph style (centred, 1.6, 1.2)
//   gap_text                 Geneva 11, text paragraph style (left, 1.6, 1.2)
//   folding_mark             nothing at all: default font and paragraph
//   key                      as gap_text; every gap in it, both markers included, laid over with
//                            the key's gap attributes (bold Helvetica 12 in the gap colour), hints
//                            and keys as LXGapFormats styles them
// An empty section leaves no trace. Every section but the one at the last position of the list gets
// "\n\n" behind it, styled as its section: whether a section is last goes by its position in the
// list, so when the last section is empty, the one shown before it keeps its blank line.
// A tag without a style is an error: nothing is written, and the caller is told.
//
// Key. The key starts a page of its own, so that a printed sheet can be handed out without its
// answers, as in the Word export: the page breaks before the blank lines in front of its headline
// (of the key itself when it has none), unless nothing stands before them. Breaking before the
// blank lines rather than the headline keeps a blank line that no longer fits on the exercise's
// last page from making a page of its own. Paged, the printout and the PDF and RTF files honour
// the break; the preview, which has no pages, shows nothing of it.
//
// Choice fields. A multiple-choice option is a mark (the check box; in the key, the check mark of
// the correct option), a blank and the option's word. The blank is set as a no-break space, which
// shows as the same blank but never ends a line, so a mark never stands at a line's end with its
// word on the next line. The sections themselves keep their plain blank.
//
// Word bank. An entry of several words ("ein Stück Kuchen") stays on one line: the blanks inside
// an entry are set as no-break spaces, and a line ends only at the joiner between two entries.
//
// Shaping. A run of Latin, Greek or Cyrillic text (with the punctuation and symbols around it) is
// laid out without the OpenType shaper, glyph by glyph from the font's character map, without
// kerning pairs or ligatures: shaping was half the time of laying out a long exercise, and such
// text reads right without it (its lines come out about 2 % longer). A run with any other script
// (Arabic, Indic, emoji, ...) keeps the shaper it needs.
//
// Page. An exercise is laid out on a 72 dpi device, so one point of the page is one pixel of the
// layout, one sheet wide (margins not subtracted) with an inset of TEXT_INSET points around the
// text, in a document whose default font is the regular Helvetica 12 the unstyled sections show in.

#include "formats/lx_preview_font_style_module.hpp"
#include "platform/rich_text/rtf_writer.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <QTextCharFormat>
#include <memory>
#include <optional>

class QPaintDevice;
class QTextCursor;
class QTextDocument;

class LXExerciseTypesetter : public LXPreviewFontStyleModule {
public:
    using Exercise = LXTextProcessor::Exercise;
    static constexpr qreal TEXT_INSET = 16.0;  // points

    // The device exercises are laid out on: 72 dots per inch.
    static QPaintDevice *layout_device();
    // Sets `document` up as an exercise page's: default font, inset, no undo history.
    static void setup_document(QTextDocument &document);

    // The gap attributes of the key: a new set on every call.
    static QTextCharFormat gap_attributes();
    // The text with the blank behind each choice field's mark made a no-break space (see above).
    static QString with_unbroken_choice_fields(QString text);
    // The word bank's text with the blanks inside its entries made no-break spaces (see above).
    static QString with_unbroken_word_bank_entries(QString text);
    // The section's text as it is set, with both of the above; the Word export sets it so too.
    static QString unbroken_text(const LXTextProcessor::Section &section);
    // Whether every section has a style (each one that has none is reported in one line).
    static bool styles_all(const Exercise &sections);
    // Whether the text reads right without the OpenType shaper: Latin, Greek, Cyrillic and
    // Armenian letters, combining accents, punctuation and symbols only.
    static bool reads_right_unshaped(QStringView text);

    // Writes the styled sections at `cursor`, their paragraph measures for `device`. False,
    // writing nothing, for a tag without a style.
    static bool write(const Exercise &sections, QTextCursor &cursor, const QPaintDevice *device = layout_device());
    // The styled sections as paragraphs and runs, exactly as write would fill a document with them,
    // but without one (RTF is written from them at a fraction of the cost of a document). None for
    // a tag without a style.
    static std::optional<platform::text::RtfText> styled_text(const Exercise &sections,
                                                              const QPaintDevice *device = layout_device());
    // Writes paragraphs of `text` (as styled_text gives them) at `cursor`, which stands at the end
    // of what is written so far, from the paragraph `from` on, until `characters` characters or
    // more are written or none is left; the index of the next paragraph to write. Written in one
    // go or in portions, the document is the one write makes: paragraph 0 takes the cursor's
    // block, each later one opens a block with its format and its mark's.
    static qsizetype write_paragraphs(const platform::text::RtfText &text, qsizetype from, qsizetype characters,
                                      QTextCursor &cursor);
    // A new document of the styled sections on a page `page_width` points wide, laid out on the
    // layout device as the preview lays them out; null for a tag without a style.
    static std::unique_ptr<QTextDocument> typeset(const Exercise &sections, qreal page_width);

private:
    // A run's format as styled, and the same for text laid out without the shaper.
    struct RunFormat {
        RunFormat() = default;
        explicit RunFormat(const QTextCharFormat &format);
        QTextCharFormat shaped;
        QTextCharFormat unshaped;
    };
    // Where styled text goes: paragraphs and runs.
    class ParagraphSink;

    enum class Style { Task, Hints, Text, Bare, Key };
    static std::optional<Style> style_for(const QString &tag);
    static void fill(const Exercise &sections, ParagraphSink &sink, const QPaintDevice *device);
    static void insert_section(ParagraphSink &sink, Style style, const QString &text, bool new_page,
                               const QPaintDevice *device);
    static void insert_key(ParagraphSink &sink, const QString &text, const QTextCharFormat &key_format);
};
