#pragma once
// The exercise written out, from a document and the exercise function alone (no window): RTF and
// PDF set in type as the preview shows the exercise (LXExerciseTypesetter: one sheet of the page
// layout wide, laid out at 72 dpi, scaled evenly into the page's printable rectangle, so printed
// lines break where the preview's do), DOCX through the Word template (LXDocumentExportDocxModule).
//
// Each writer writes the file whole beside the target and renames it over it; on failure it
// leaves no file (a file already there stays as it was) and returns false with `error` set to one
// line naming the path and the reason. A symbolic link at the path is written through: the file
// it names is replaced and the link stays. A named pipe, a socket or a device at the path is not
// written at all and stays as it is; the error names what it is. A name that is not UTF-8 (platform::decodeFileName) is
// written under its own bytes.

#include "text_processor/lx_text_processor.hpp"

#include <QString>
#include <memory>
#include <optional>

class LXKestroDocument;
class QPageLayout;
class QPagedPaintDevice;
class QTextDocument;

class LXExerciseExport {
public:
    using Exercise = LXTextProcessor::Exercise;
    enum class Format { Rtf, Pdf, Docx };

    // The format a file name asks for by its extension (.rtf, .pdf, .docx); none for another one.
    static std::optional<Format> format_of(const QString &path);
    // The output mode an exercise is made in for `format`: DOCX_MODE for the Word file.
    static LXTextProcessor::OutputMode mode_for(Format format);

    // Generates the exercise of `document` in the format's mode and writes it, on the document's
    // page layout, titled with its name.
    static bool write(LXKestroDocument &document, Format format, const QString &path, QString *error);

    static bool write_rtf(const Exercise &sections, const QPageLayout &layout, const QString &path, QString *error);
    // Writes a text as it stands (the preview) as an RTF file on `layout`.
    static bool write_rtf(const QTextDocument &document, const QPageLayout &layout, const QString &path,
                          QString *error);
    static bool write_pdf(const Exercise &sections, const QPageLayout &layout, const QString &title,
                          const QString &path, QString *error);
    static bool write_docx(const Exercise &sections, const QString &path, QString *error);

    // The sections set in type for printing on `layout`: the document the preview shows.
    static std::unique_ptr<QTextDocument> printable(const Exercise &sections, const QPageLayout &layout);
    // Prints a printable document onto the device's pages, evenly scaled into the printable
    // rectangle of the device's page layout.
    static void print_onto(QTextDocument &document, QPagedPaintDevice &device);
    // Writes a printable document as a PDF file on `layout`.
    static bool write_pdf(QTextDocument &document, const QPageLayout &layout, const QString &title, const QString &path,
                          QString *error);

    // The one line that says `path` could not be written, and why.
    static QString cannot_write(const QString &path, const QString &reason);

private:
    // The PDF file written whole at `path`, a name Qt can reach; `reason` says why not.
    static bool save_pdf(QTextDocument &document, const QPageLayout &layout, const QString &title, const QString &path,
                         QString *reason);
};
