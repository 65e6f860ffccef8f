/*
 * Turns an exercise's sections into an RTF, PDF or Word file and reports a failure as false plus
 * one translated line. Called with a document, it makes the sections in the mode the format needs
 * and passes them to that format's writer; RTF and PDF are set by the typesetter, Word by the
 * template module. The writers turn away pipes, sockets and devices before they save. RTF and PDF
 * then save through platform::writeUnderName, which hands the actual write a name it can reach. No
 * state stays between calls, but printing changes the page size of the text document it is given.
 */
#include "export/lx_exercise_export.hpp"

#include "document/lx_kestro_document.hpp"
#include "export/lx_document_export_docx_module.hpp"
#include "export/lx_print_info.hpp"
#include "formats/lx_exercise_typesetter.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "platform/foundation/file_path.hpp"
#include "platform/rich_text/long_paragraphs.hpp"
#include "platform/rich_text/rtf_writer.hpp"

#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <exception>

namespace {

// Always returns false, so a caller can set the message and leave in one statement. A null `error`
// is allowed and drops the text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Whether a named pipe, a socket or a device is at `path`: it is left as it is and `error` says so.
bool refuses_special_target(const QString &path, QString *error)
{
    if (platform::specialFileAt(path) == platform::SpecialFile::None)
        return false;
    // The reason can stay empty: for a special file cannot_write picks a sentence by kind that has
    // no place for one.
    fail(error, LXExerciseExport::cannot_write(path, QString()));
    return true;
}

// Writes the RTF file whole, under a name that is not UTF-8 too.
template <class Text>
bool save_rtf(const Text &text, const QPageLayout &layout, const QString &path, QString *error)
{
    if (refuses_special_target(path, error))
        return false;
    platform::text::RtfOptions options;
    options.page_layout = layout;
    QString reason;
    // Must write to `reachable`, not to `path`, as the two can differ; messages to the user still
    // name `path`. Both the writer and writeUnderName report into the same `reason`.
    const auto write = [&](const QString &reachable) {
        return platform::text::writeRtfFile(text, reachable, &reason, options);
    };
    if (!platform::writeUnderName(path, write, &reason))
        return fail(error, LXExerciseExport::cannot_write(path, reason));
    return true;
}

}  // namespace

std::optional<LXExerciseExport::Format> LXExerciseExport::format_of(const QString &path)
{
    // Only the part after the last dot counts, in any case: "Test.v2.PDF" gives "pdf". A name
    // without an extension gives an empty suffix and so no format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("rtf"))
        return Format::Rtf;
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    if (suffix == QLatin1String("docx"))
        return Format::Docx;
    return std::nullopt;
}

LXTextProcessor::OutputMode LXExerciseExport::mode_for(Format format)
{
    return format == Format::Docx ? LXTextProcessor::DOCX_MODE : LXTextProcessor::PLAIN_TEXT_MODE;
}

bool LXExerciseExport::write(LXKestroDocument &document, Format format, const QString &path, QString *error)
{
    // The writers can't tell which mode the sections were made in, so the mode has to be taken
    // from the same `format` that picks the writer below.
    const Exercise sections = LXTextProcessor::exercise_of(document, mode_for(format));
    const QPageLayout layout = LXPrintInfo::of(document).page_layout();
    switch (format) {
    case Format::Rtf:
        return write_rtf(sections, layout, path, error);
    case Format::Pdf:
        return write_pdf(sections, layout, document.displayName(), path, error);
    case Format::Docx:
        return write_docx(sections, path, error);
    }
    // Each case above returns, so only a value outside the enumerators gets here.
    return false;
}

QString LXExerciseExport::cannot_write(const QString &path, const QString &reason)
{
    // What the system says of a folder in the way ("Is a directory") and the file that is not
    // there would leave the user guessing; a special file is not written at all.
    const QString name = platform::displayFileName(path);
    if (platform::isFolderAt(path))
        return loc_str(QStringLiteral("“%@” could not be written: a folder has this name. The folder is unchanged."),
                       name);
    switch (platform::specialFileAt(path)) {
    case platform::SpecialFile::Pipe:
        return loc_str(
            QStringLiteral("“%@” could not be written: a named pipe has this name. The named pipe is unchanged."),
            name);
    case platform::SpecialFile::Socket:
        return loc_str(QStringLiteral("“%@” could not be written: a socket has this name. The socket is unchanged."),
                       name);
    case platform::SpecialFile::Device:
        return loc_str(QStringLiteral("“%@” could not be written: a device has this name. The device is unchanged."),
                       name);
    case platform::SpecialFile::None:
        break;
    }
    // Only this sentence uses `reason`; the folder and special-file sentences above ignore it.
    return loc_str(QStringLiteral("“%@” could not be written: %@. A file already there under this name is unchanged."),
                   name, reason);
}

bool LXExerciseExport::write_rtf(const Exercise &sections, const QPageLayout &layout, const QString &path,
                                 QString *error)
{
    const std::optional<platform::text::RtfText> text = LXExerciseTypesetter::styled_text(sections);
    if (!text)
        return fail(error, cannot_write(path, loc_str(QStringLiteral("Nothing was printed."))));
    return save_rtf(*text, layout, path, error);
}

bool LXExerciseExport::write_rtf(const QTextDocument &document, const QPageLayout &layout, const QString &path,
                                 QString *error)
{
    // The text goes out as it is, without the typesetter, and is not altered, whereas write_pdf
    // changes the page size of its document.
    return save_rtf(document, layout, path, error);
}

bool LXExerciseExport::write_pdf(const Exercise &sections, const QPageLayout &layout, const QString &title,
                                 const QString &path, QString *error)
{
    // The document is made for this call alone, so the page size that print_onto sets on it
    // reaches no one else.
    const std::unique_ptr<QTextDocument> document = printable(sections, layout);
    if (!document)
        return fail(error, cannot_write(path, loc_str(QStringLiteral("Nothing was printed."))));
    return write_pdf(*document, layout, title, path, error);
}

bool LXExerciseExport::write_docx(const Exercise &sections, const QString &path, QString *error)
{
    if (refuses_special_target(path, error))
        return false;
    try {
        LXDocumentExportDocxModule::write_exercise(sections, path);
    } catch (const std::exception &failure) {
        // The module's text already names the path and the reason, so it is passed on without
        // cannot_write, which would name the path twice.
        return fail(error, QString::fromUtf8(failure.what()));
    }
    return true;
}

std::unique_ptr<QTextDocument> LXExerciseExport::printable(const Exercise &sections, const QPageLayout &layout)
{
    // The full page width is used, margins included; print_onto later shrinks the sheet into the
    // printable rectangle.
    std::unique_ptr<QTextDocument> document = LXExerciseTypesetter::typeset(sections, layout.fullRectPoints().width());
    // Printed, a paragraph is drawn on every page it reaches.
    if (document)
        platform::LongParagraphs::fitForPrinting(*document);
    return document;
}

void LXExerciseExport::print_onto(QTextDocument &document, QPagedPaintDevice &device)
{
    const qreal width = document.textWidth();
    // A page of the document has the printable rectangle's proportions, so the one scale that
    // fits the width fits the height too: the print is the preview, evenly scaled.
    const QRectF printable = device.pageLayout().paintRectPoints();
    // The document must already have a positive text width. Keeping that width keeps the line
    // breaks; only the height is derived. With a width of 595 and a printable rectangle of 523 by
    // 770 points, the page becomes 595 by about 876, and both sides shrink by the same factor of
    // about 0.88.
    document.setPageSize(QSizeF(width, width * printable.height() / printable.width()));
    document.print(&device);
}

bool LXExerciseExport::write_pdf(QTextDocument &document, const QPageLayout &layout, const QString &title,
                                 const QString &path, QString *error)
{
    if (refuses_special_target(path, error))
        return false;
    QString reason;
    const auto write = [&](const QString &reachable) { return save_pdf(document, layout, title, reachable, &reason); };
    if (!platform::writeUnderName(path, write, &reason))
        return fail(error, cannot_write(path, reason));
    return true;
}

bool LXExerciseExport::save_pdf(QTextDocument &document, const QPageLayout &layout, const QString &title,
                                const QString &path, QString *reason)
{
    // QSaveFile collects the output in a temporary file, so each return before a successful commit
    // leaves the target as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(reason, file.errorString());
    {
        // The writer holds a pointer to `file` and lives only in this block, so it is finished
        // before the file is flushed, measured and committed.
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        writer.setTitle(title);
        print_onto(document, writer);
    }
    // The last of the writes fails only when the buffer is flushed, which QSaveFile's commit would
    // not notice (a full disk would get an empty or cut file in place, and no error).
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        // Taken before cancelWriting, which sets an error text of its own over the real cause.
        const QString failure = file.errorString();
        file.cancelWriting();
        return fail(reason, failure);
    }
    // The size is judged after the flush, when no output is still waiting in the buffer.
    if (file.size() == 0) {
        file.cancelWriting();
        return fail(reason, loc_str(QStringLiteral("Nothing was printed.")));
    }
    if (!file.commit())
        return fail(reason, file.errorString());
    return true;
}
