#include "export/lx_export_responder.hpp"

#include "document/lx_kestro_document.hpp"
#include "export/lx_document_export_docx_module.hpp"
#include "export/lx_print_panels.hpp"
#include "modules/kestro_logging.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/app/long_word_wrap.hpp"
#include "platform/app/responder_chain.hpp"
#include "platform/text/rtf_writer.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>
#include <exception>

namespace {

const QString kExportRtf = QStringLiteral("exportRTF:");
const QString kExportDocx = QStringLiteral("export_docx");
const QString kPrint = QStringLiteral("printDocument:");
const QString kPageSetup = QStringLiteral("runPageLayout:");

QString cannot_write(const QString &path, const QString &reason)
{
    return loc_str(QStringLiteral("“%@” could not be written: %@. A file already there under this name is unchanged."),
                   path, reason);
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Pixels of a text document's layout per point: the screen's, as the preview on it uses.
qreal pixels_per_point()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi / 72.0;
}

}  // namespace

LXExportResponder::LXExportResponder(LXKestroDocument *document) : QObject(document), document_(document) {}

LXExportResponder *LXExportResponder::install(LXKestroDocument *document)
{
    if (!document)
        return nullptr;
    if (LXExportResponder *installed = of(document))
        return installed;
    auto *responder = new LXExportResponder(document);
    platform::setNextResponder(document, responder);
    return responder;
}

LXExportResponder *LXExportResponder::of(const LXKestroDocument *document)
{
    return document ? document->findChild<LXExportResponder *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool LXExportResponder::answersAction(const QString &selector) const
{
    return selector == kExportRtf || selector == kExportDocx || selector == kPrint || selector == kPageSetup;
}

bool LXExportResponder::performAction(const QString &selector, QObject *sender)
{
    Q_UNUSED(sender);
    if (selector == kExportRtf)
        exportRTF();
    else if (selector == kExportDocx)
        export_docx();
    else if (selector == kPrint)
        printDocument();
    else if (selector == kPageSetup)
        runPageLayout();
    else
        return false;
    return true;
}

// ---- commands ----

void LXExportResponder::exportRTF()
{
    const QString path =
        platform::Panels::current().chooseSaveLocation(dialog_parent(), QString(), QStringLiteral("rtf"));
    if (path.isEmpty())
        return;
    QString error;
    if (!write_rtf(path, &error))
        report(loc_str(QStringLiteral("The RTF file could not be written.")), error);
}

void LXExportResponder::export_docx()
{
    const QString path =
        platform::Panels::current().chooseSaveLocation(dialog_parent(), QString(), QStringLiteral("docx"));
    if (path.isEmpty())
        return;
    QString error;
    if (!write_docx(path, &error))
        report(loc_str(QStringLiteral("The Word file could not be written.")), error);
}

void LXExportResponder::printDocument()
{
    // The copy is taken before the dialog: whatever refreshes the preview while the dialog is
    // open, the printout is the exercise this command generated.
    const PreviewCopy copy = preview_copy();
    if (!copy.document) {
        report(loc_str(QStringLiteral("The document could not be printed.")),
               loc_str(QStringLiteral("The document has no window to build the exercise in.")));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(document_->page_layout());
    printer.setDocName(document_->displayName());
    if (!LXPrintPanels::current().run_print_dialog(dialog_parent(), printer))
        return;
    // Into a file, the PDF is written whole or not at all, and a failure is told; QPrinter would
    // write into the file itself and say nothing.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        QString error;
        if (!write_pdf(copy, printer.outputFileName(), printer.pageLayout(), &error))
            report(loc_str(QStringLiteral("The document could not be printed.")), error);
        return;
    }
    print_onto(copy, printer);
}

void LXExportResponder::runPageLayout()
{
    QPageLayout layout = document_->page_layout();
    if (LXPrintPanels::current().run_page_setup(dialog_parent(), layout))
        document_->set_page_layout(layout);
}

// ---- after the dialogs ----

bool LXExportResponder::write_rtf(const QString &path, QString *error)
{
    auto *controller = dynamic_cast<LXKestroWindowController *>(document_->window_controller());
    if (!controller || !controller->preview_text_controller())
        return fail(error, loc_str(QStringLiteral("The document has no window to build the exercise in.")));
    platform::text::RtfOptions options;
    options.page_layout = document_->page_layout();
    QString reason;
    // Shown, the preview takes the new exercise, and the file is what it shows. Hidden, it is
    // generated anew whenever it is shown or printed, so the exercise is written from its styled
    // sections without filling and laying out a preview nobody sees.
    std::optional<platform::text::RtfText> text;
    if (controller->current_view_mode() != LXWindowControllerInterface::PREVIEW_VIEW_TAG)
        text = controller->preview_text_controller()->styled_text(controller->text_processor()->process());
    const bool written = text ? platform::text::writeRtfFile(*text, path, &reason, options)
                              : platform::text::writeRtfFile(*regenerated_preview(), path, &reason, options);
    if (!written)
        return fail(error, cannot_write(path, reason));
    return true;
}

bool LXExportResponder::write_docx(const QString &path, QString *error)
{
    try {
        LXDocumentExportDocxModule::export_docx(*document_, path);
    } catch (const std::exception &failure) {
        return fail(error, QString::fromUtf8(failure.what()));
    }
    return true;
}

bool LXExportResponder::print_pdf(const QString &path, QString *error)
{
    const PreviewCopy copy = preview_copy();
    if (!copy.document)
        return fail(error, loc_str(QStringLiteral("The document has no window to build the exercise in.")));
    return write_pdf(copy, path, document_->page_layout(), error);
}

bool LXExportResponder::write_pdf(const PreviewCopy &copy, const QString &path, const QPageLayout &layout,
                                  QString *error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, cannot_write(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        writer.setTitle(document_->displayName());
        print_onto(copy, writer);
    }
    // The last of the writes fails only when the buffer is flushed, which QSaveFile's commit would
    // not notice (a full disk would get an empty or cut file in place, and no error).
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(error, cannot_write(path, reason));
    }
    if (file.size() == 0) {
        file.cancelWriting();
        return fail(error, cannot_write(path, loc_str(QStringLiteral("Nothing was printed."))));
    }
    if (!file.commit())
        return fail(error, cannot_write(path, file.errorString()));
    return true;
}

LXExportResponder::PreviewCopy LXExportResponder::preview_copy()
{
    const QTextDocument *preview = regenerated_preview();
    if (!preview)
        return {};
    PreviewCopy copy;
    copy.document.reset(preview->clone());
    // What a highlighter lays over the text lives in the blocks' layouts, which a clone leaves out.
    for (QTextBlock from = preview->begin(), to = copy.document->begin(); from.isValid() && to.isValid();
         from = from.next(), to = to.next()) {
        if (from.layout() && to.layout())
            to.layout()->setFormats(from.layout()->formats());
    }
    if (const QPaintDevice *device = preview->documentLayout()->paintDevice())
        copy.layout_dpi = device->logicalDpiX();
    // Printed, a paragraph is drawn on every page it reaches.
    platform::LongWordWrap::keepGlyphsOfLongParagraphs(*copy.document);
    return copy;
}

void LXExportResponder::print_onto(const PreviewCopy &copy, QPagedPaintDevice &device)
{
    QTextDocument &document = *copy.document;
    // The preview's own layout resolution: with another one the fonts' sizes in pixels, and with
    // them the line breaks, would differ from the preview's.
    QImage layout_device;
    if (copy.layout_dpi > 0) {
        layout_device = QImage(1, 1, QImage::Format_ARGB32);
        const int dots_per_meter = qRound(copy.layout_dpi / 0.0254);
        layout_device.setDotsPerMeterX(dots_per_meter);
        layout_device.setDotsPerMeterY(dots_per_meter);
        document.documentLayout()->setPaintDevice(&layout_device);
    }
    const QPageLayout layout = device.pageLayout();
    qreal width = document.textWidth();
    if (width <= 0)
        width = layout.fullRectPoints().width() * (copy.layout_dpi > 0 ? copy.layout_dpi / 72.0 : pixels_per_point());
    // A page of the copy has the printable rectangle's proportions, so the one scale that fits
    // the width fits the height too: the print is the preview, evenly scaled.
    const QRectF printable = layout.paintRectPoints();
    document.setPageSize(QSizeF(width, width * printable.height() / printable.width()));
    document.print(&device);
    document.documentLayout()->setPaintDevice(nullptr);
}

// ---- helpers ----

QTextDocument *LXExportResponder::regenerated_preview()
{
    auto *controller = dynamic_cast<LXKestroWindowController *>(document_->window_controller());
    if (!controller || !controller->preview_text_controller())
        return nullptr;
    controller->show_preview();
    return controller->preview_text_controller()->document();
}

QWidget *LXExportResponder::dialog_parent() const
{
    const QList<QWidget *> windows = platform::DocumentInteraction::windowsOf(document_);
    return windows.isEmpty() ? nullptr : windows.first();
}

void LXExportResponder::report(const QString &what, const QString &details) const
{
    qCWarning(kestroLog, "%s %s", qUtf8Printable(what), qUtf8Printable(details));
    platform::Panels::current().showError(dialog_parent(), what, details);
}
