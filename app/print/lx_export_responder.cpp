#include "print/lx_export_responder.hpp"

#include "base/kestro_logging.hpp"
#include "document/lx_kestro_document.hpp"
#include "export/lx_exercise_export.hpp"
#include "export/lx_print_info.hpp"
#include "formats/lx_exercise_typesetter.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/app/responder_chain.hpp"
#include "platform/rich_text/long_paragraphs.hpp"
#include "platform/rich_text/sealed_text_document.hpp"
#include "preview/lx_preview_panels.hpp"
#include "print/lx_print_panels.hpp"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPrinter>
#include <QTextDocument>
#include <QWidget>

namespace {

const QString kExportRtf = QStringLiteral("exportRTF:");
const QString kExportDocx = QStringLiteral("export_docx");
const QString kPrint = QStringLiteral("printDocument:");
const QString kPageSetup = QStringLiteral("runPageLayout:");

// What the save dialog proposes: the document's name with the format's extension, beside a saved
// document's package.
QString proposed_file(const LXKestroDocument &document, const QString &extension)
{
    const QString name = document.displayName() + u'.' + extension;
    return document.fileURL().isEmpty() ? name : QFileInfo(document.fileURL()).absolutePath() + u'/' + name;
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

const platform::ActionTable<LXExportResponder> &LXExportResponder::commands()
{
    static const platform::ActionTable<LXExportResponder> table{
        {kExportRtf, &LXExportResponder::exportRTF},
        {kExportDocx, &LXExportResponder::export_docx},
        {kPrint, &LXExportResponder::printDocument},
        {kPageSetup, &LXExportResponder::runPageLayout},
    };
    return table;
}

bool LXExportResponder::answersAction(const QString &selector) const
{
    return commands().answers(selector);
}

bool LXExportResponder::performAction(const QString &selector, QObject *sender)
{
    Q_UNUSED(sender);
    return commands().perform(*this, selector);
}

// ---- commands ----

void LXExportResponder::exportRTF()
{
    const QString path =
        platform::Panels::current().chooseSaveLocation(dialog_parent(), proposed_file(*document_, "rtf"), "rtf");
    if (path.isEmpty())
        return;
    QString error;
    if (!write_rtf(path, &error))
        report(loc_str(QStringLiteral("The RTF file could not be written.")), error);
}

void LXExportResponder::export_docx()
{
    // The Word file is made from the exercise: the teacher hears that what was typed or formatted
    // in the preview will not be in it before choosing where it goes, and may stop there.
    end_pending_text_preview();
    if (preview_provider_ && preview_owner_ && preview_provider_->preview_holds_changes() &&
        !LXPreviewPanels::current().confirm_export_without_changes(dialog_parent()))
        return;
    const QString path =
        platform::Panels::current().chooseSaveLocation(dialog_parent(), proposed_file(*document_, "docx"), "docx");
    if (path.isEmpty())
        return;
    QString error;
    if (!write_docx(path, &error))
        report(loc_str(QStringLiteral("The Word file could not be written.")), error);
}

void LXExportResponder::printDocument()
{
    // Copied before the dialog: whatever refreshes the preview while the dialog is open, the
    // printout is the preview as it stood when the command was given.
    const QPageLayout layout = LXPrintInfo::of(*document_).page_layout();
    const std::unique_ptr<QTextDocument> printed = printable(layout);
    if (!printed)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout);
    printer.setDocName(document_->displayName());
    if (!LXPrintPanels::current().run_print_dialog(dialog_parent(), printer))
        return;
    // Into a file, the PDF is written whole or not at all, and a failure is told; QPrinter would
    // write into the file itself and say nothing.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        QString error;
        if (!LXExerciseExport::write_pdf(*printed, printer.pageLayout(), document_->displayName(),
                                         printer.outputFileName(), &error))
            report(loc_str(QStringLiteral("The document could not be printed.")), error);
        return;
    }
    LXExerciseExport::print_onto(*printed, printer);
}

void LXExportResponder::runPageLayout()
{
    QPageLayout layout = LXPrintInfo::of(*document_).page_layout();
    if (LXPrintPanels::current().run_page_setup(dialog_parent(), layout))
        LXPrintInfo::of(*document_).set_page_layout(layout);
}

// ---- after the dialogs ----

bool LXExportResponder::write_rtf(const QString &path, QString *error)
{
    end_pending_text_preview();
    const QPageLayout layout = LXPrintInfo::of(*document_).page_layout();
    QTextDocument *preview = current_preview();
    if (!preview)
        return LXExerciseExport::write_rtf(LXTextProcessor::exercise_of(*document_), layout, path, error);
    return LXExerciseExport::write_rtf(*preview, layout, path, error);
}

bool LXExportResponder::write_docx(const QString &path, QString *error)
{
    end_pending_text_preview();
    const LXTextProcessor::Exercise sections = LXTextProcessor::exercise_of(*document_, LXTextProcessor::DOCX_MODE);
    return LXExerciseExport::write_docx(sections, path, error);
}

bool LXExportResponder::print_pdf(const QString &path, QString *error)
{
    const QPageLayout layout = LXPrintInfo::of(*document_).page_layout();
    const std::unique_ptr<QTextDocument> printed = printable(layout);
    if (!printed) {
        if (error)
            *error = LXExerciseExport::cannot_write(path, loc_str(QStringLiteral("Nothing was printed.")));
        return false;
    }
    return LXExerciseExport::write_pdf(*printed, layout, document_->displayName(), path, error);
}

// ---- the preview ----

void LXExportResponder::set_preview_provider(QObject *owner, PreviewProvider *provider)
{
    preview_owner_ = provider ? owner : nullptr;
    preview_provider_ = provider;
}

void LXExportResponder::end_pending_text_preview()
{
    if (preview_provider_ && preview_owner_)
        preview_provider_->end_pending_text_preview();
}

QTextDocument *LXExportResponder::current_preview()
{
    return preview_provider_ && preview_owner_ ? preview_provider_->current_preview() : nullptr;
}

std::unique_ptr<QTextDocument> LXExportResponder::printable(const QPageLayout &layout)
{
    end_pending_text_preview();
    QTextDocument *preview = current_preview();
    if (!preview)
        return LXExerciseExport::printable(LXTextProcessor::exercise_of(*document_), layout);
    // Laid out as the exercise set in type for the page is: on the layout device, one sheet wide.
    // A sealed copy: laid out and printed apart from the window, it reads no file its pictures name.
    std::unique_ptr<QTextDocument> copy = platform::SealedTextDocument::copyOf(*preview);
    copy->setUndoRedoEnabled(false);
    QPaintDevice *device = LXExerciseTypesetter::layout_device();
    copy->documentLayout()->setPaintDevice(device);
    copy->setTextWidth(layout.fullRectPoints().width() * device->logicalDpiX() / 72.0);
    platform::LongParagraphs::fitForPrinting(*copy);
    return copy;
}

// ---- helpers ----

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
