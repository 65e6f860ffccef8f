#pragma once
// Print, Page Setup…, and the exports of one document, as its window's menu commands reach them.
//
// One responder per document, a child of it, linked right after it in the responder chain, so
// the File menu's "Print…" (printDocument:), "Page Setup…" (runPageLayout:) and the Export
// submenu's "RTF …" (exportRTF:) and "Word …" (export_docx) are enabled exactly while a document
// window is key.
//
// What each command does:
//  - exportRTF: asks for a location (".rtf"); cancelled, nothing happens, not even a new exercise.
//    Otherwise it generates the exercise and writes it as RTF (LXExerciseExport).
//  - export_docx: asks for a location (".docx"); then the Word export writes the exercise.
//  - printDocument: generates the exercise and sets it in type for the page before the print
//    dialog, and prints that on the main thread before the command returns: a refresh of the
//    preview meanwhile (the dialog runs an event loop) can neither change nor tear what is
//    printed. Printed into a PDF file (the dialog's "print to file"), the file is written as
//    print_pdf writes it.
//  - runPageLayout: edits the document's page layout, which printing and the preview's width use.
// Printing and the RTF export announce the exercise they generated (exercise_generated), so that
// the window that shows the preview shows what was printed or written; the Word export, made in
// its own output mode, does not. Nothing here knows a window.
//
// Failures: a write that fails leaves no file (and an existing file as it was), and the user gets
// one warning naming the file, the system's reason and that a file already there is unchanged;
// the same text goes to the log.

#include "platform/app/action_dispatch.hpp"
#include "platform/app/action_table.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <QObject>
#include <QString>

class LXKestroDocument;
class QWidget;

class LXExportResponder : public QObject, public platform::ActionResponder {
    Q_OBJECT
public:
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

signals:
    // An exercise in the plain-text mode was generated for printing or the RTF export; `printed`
    // for printing, which puts it into the preview even while the preview is out of sight.
    void exercise_generated(const LXTextProcessor::Exercise &sections, bool printed);

private:
    explicit LXExportResponder(LXKestroDocument *document);

    // The exercise in the plain-text mode, announced.
    LXTextProcessor::Exercise generate_for_reading(bool printed);
    QWidget *dialog_parent() const;
    void report(const QString &what, const QString &details) const;

    LXKestroDocument *document_;
};
