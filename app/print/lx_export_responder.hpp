#pragma once
// Print, Page Setup…, and the exports of one document, as its window's menu commands reach them.
//
// One responder per document, a child of it, linked right after it in the responder chain, so
// the File menu's "Print…" (printDocument:), "Page Setup…" (runPageLayout:) and the Export
// submenu's "RTF …" (exportRTF:) and "Word …" (export_docx) are enabled exactly while a document
// window is key.
//
// What is printed and written. Printing, PDF and RTF take the preview of the document's window as
// it stands, with whatever was typed or formatted in it, as long as the document's text and
// settings are those it was built from; after a change of either the window regenerates it first
// (out of sight in the source mode; the view mode never changes), and what was typed into the
// former one is gone with it. Without a window the exercise is generated here. The Word file is
// written from the exercise in its own output mode: when the preview holds changes made in it, the
// user is told that they will not be in it before choosing where it goes, and may stop there.
//
// What each command does:
//  - exportRTF: asks for a location (".rtf"); cancelled, nothing happens, not even a new exercise.
//    Otherwise it writes the preview as RTF.
//  - export_docx: with changes in the preview, asks first whether to go on without them; then
//    asks for a location (".docx"); then the Word export writes the exercise.
//  - printDocument: copies the preview, set for the page, before the print dialog and prints the
//    copy on the main thread before the command returns: a refresh of the preview meanwhile (the
//    dialog runs an event loop) can neither change nor tear what is printed. Printed into a PDF
//    file (the dialog's "print to file"), the file is written as print_pdf writes it.
//  - runPageLayout: edits the document's page layout, which printing and the preview's width use.
// Nothing here knows a window: the window hands in its preview as a PreviewProvider. Whatever the
// window shows of the text only for a moment (a test previewed in the editor and not applied) it
// ends before anything is printed or written: every output is of the teacher's own text.
//
// Failures: a write that fails leaves no file (and an existing file as it was), and the user gets
// one warning naming the file, the system's reason and that a file already there is unchanged;
// the same text goes to the log.

#include "platform/app/action_dispatch.hpp"
#include "platform/app/action_table.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class LXKestroDocument;
class QPageLayout;
class QTextDocument;
class QWidget;

class LXExportResponder : public QObject, public platform::ActionResponder {
    Q_OBJECT
public:
    // What the document's window offers of its preview.
    class PreviewProvider {
    public:
        virtual ~PreviewProvider() = default;
        // The preview as it stands when it is of the document as it is now; null when there is
        // none or the text or settings changed since it was built (then there is nothing in it
        // to keep, and the exercise is set in type apart, with the same draw).
        virtual QTextDocument *current_preview() = 0;
        // Whether the preview is of the document as it is now and holds changes made in it.
        virtual bool preview_holds_changes() = 0;
        // Ends what the window shows of the text only for a moment (a test previewed in the
        // editor, not applied), so that nothing printed or exported is made from it.
        virtual void end_pending_text_preview() = 0;
    };

    // The document's responder, made and linked into the chain on the first call.
    static LXExportResponder *install(LXKestroDocument *document);
    // The responder installed on the document; null when none.
    static LXExportResponder *of(const LXKestroDocument *document);

    // The menu commands by selector: "exportRTF:", "export_docx", "printDocument:", "runPageLayout:".
    static const platform::ActionTable<LXExportResponder> &commands();
    bool answersAction(const QString &selector) const override;
    bool performAction(const QString &selector, QObject *sender) override;

    // The menu commands, with their dialogs.
    void exportRTF();
    void export_docx();
    void printDocument();
    void runPageLayout();

    // What the commands do once the location is chosen. Each returns false on failure with
    // `error` set to one line naming the path and the reason, and leaves no file at `path`.
    bool write_rtf(const QString &path, QString *error);
    bool write_docx(const QString &path, QString *error);
    // Prints what printDocument prints into a PDF file at `path`, on the document's page layout.
    bool print_pdf(const QString &path, QString *error);

    // The window's preview, as long as `owner` (the object that is the provider) lives; null: none.
    void set_preview_provider(QObject *owner, PreviewProvider *provider);

    // The preview as it stands, or the exercise generated, set in type for printing on `layout`;
    // a copy, which nothing else changes.
    std::unique_ptr<QTextDocument> printable(const QPageLayout &layout);

private:
    explicit LXExportResponder(LXKestroDocument *document);

    // Has the window put the teacher's text back where it shows a passing preview of it.
    void end_pending_text_preview();
    // The window's preview of the document as it is now; null without a window.
    QTextDocument *current_preview();
    QWidget *dialog_parent() const;
    void report(const QString &what, const QString &details) const;

    LXKestroDocument *document_;
    QPointer<QObject> preview_owner_;
    PreviewProvider *preview_provider_ = nullptr;
};
