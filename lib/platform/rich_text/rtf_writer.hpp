#pragma once
// RTF from a QTextDocument (Qt reads HTML and Markdown but writes no RTF).
//
// What is written: a font table (the document's default font first, then every family a run uses,
// in order of first use), a colour table (the text colours of the runs, the tables' borders and
// backgrounds), a list table (rtf_lists.hpp), one paragraph per block with its alignment,
// indents, spacing before and after (between two paragraphs the larger of the two, as Qt lays
// them out), line spacing and a page break before it, and one group per run with font, size (a
// heading's too, a step from the default font's), bold, italic, underline, strike-out, super- and
// subscript, text colour and letter spacing. Every run states all of them from \plain on, so
// that no reader carries anything over from the paragraph's mark or another run; the mark takes
// the format of the paragraph's last run (of an empty paragraph, the paragraph's own character
// format). Formats that a block's layout adds on top of its characters (a syntax highlighter's)
// count like the characters' own. Lengths are converted from points to twips.
//
// A document's pictures are PNG pictures at the size it shows them (rtf_pictures.hpp), its lists'
// items list items, its tables rows of cells (rtf_tables.hpp), tables in a cell nested tables,
// each paragraph in a table marked as such (\intbl, and \itap for its depth).
//
// Text: ASCII goes as it is, "\", "{" and "}" escaped; a tab becomes \tab, a line separator
// (U+2028) \line, a no-break space \~; every other character outside ASCII is one \uN? escape per
// UTF-16 unit, so a character beyond the BMP is its surrogate pair (the way RTF readers expect).
// Other control characters, the object replacement character (but for a picture) and unpaired
// surrogates are dropped.
//
// Writing goes through QSaveFile: the file is complete or not there; an existing file stays as it
// was when the write fails.

#include <QByteArray>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <QTextFormat>
#include <optional>
#include <vector>

class QTextDocument;

namespace platform::text {

struct RtfOptions {
    // Paper size and margins written into the document's header, when given.
    std::optional<QPageLayout> page_layout;
};

QByteArray rtfFromDocument(const QTextDocument &document, const RtfOptions &options = {});

// Styled text that is not held in a QTextDocument, as one would hold it: paragraphs, each with its
// format, the character format of its mark and its runs; lengths in pixels of a device of
// `points_per_pixel`. Written as rtfFromDocument writes the document holding the same: adjacent
// runs of equal formats are one run, as QTextDocument makes them one fragment.
struct RtfRun {
    // The characters from `from` on, `length` of them (-1: to the end) of `text`, which may be a
    // longer string shared by several runs.
    QString text;
    QTextCharFormat format;
    qsizetype from = 0;
    qsizetype length = -1;
    QStringView view() const { return QStringView(text).sliced(from, length < 0 ? text.size() - from : length); }
};
struct RtfParagraph {
    QTextBlockFormat format;
    QTextCharFormat marks;
    std::vector<RtfRun> runs;
};
struct RtfText {
    std::vector<RtfParagraph> paragraphs{RtfParagraph{}};
    QFont default_font;
    qreal points_per_pixel = 72.0 / 96.0;
    qreal indent_width = 40;  // QTextDocument's default
};
QByteArray rtfFromText(const RtfText &text, const RtfOptions &options = {});
bool writeRtfFile(const RtfText &text, const QString &path, QString *error = nullptr, const RtfOptions &options = {});

// Writes rtfFromDocument to `path` through QSaveFile. On failure returns false and, when `error`
// is given, sets it to the system's reason (QSaveFile's error text); no file is left behind.
bool writeRtfFile(const QTextDocument &document, const QString &path, QString *error = nullptr,
                  const RtfOptions &options = {});

}  // namespace platform::text
