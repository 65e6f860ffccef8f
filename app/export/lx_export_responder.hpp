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
//    Otherwise the preview is regenerated and its whole styled text written as RTF, atomically.
//  - export_docx: asks for a location (".docx"); then the Word export writes the exercise.
//  - printDocument: regenerates the preview and prints a COPY of its document, on the main thread
//    and before the command returns: a refresh of the preview meanwhile (the print dialog runs an
//    event loop) can neither change nor tear what is printed. Printed into a PDF file (the
//    dialog's "print to file"), the file is written as print_pdf writes it.
//  - runPageLayout: edits the document's page layout, which printing and the preview's width use.
// The page is laid out at the preview's own width and scaled, evenly, into the page's printable
// rectangle (the page minus the layout's margins), so printed lines break where the preview's do.
//
// Failures: a write that fails leaves no file (and an existing file as it was), and the user gets
// one warning naming the file, the system's reason and that a file already there is unchanged;
// the same text goes to the log.

#include <QObject>
#include <QString>
#include <memory>

#include "platform/app/action_dispatch.hpp"

class LXKestroDocument;
class QPageLayout;
class QPagedPaintDevice;
class QTextDocument;
class QWidget;

class LXExportResponder : public QObject, public platform::ActionResponder {
    Q_OBJECT
public:
    // The document's responder, made and linked into the chain on the first call.
    static LXExportResponder *install(LXKestroDocument *document);
    // The responder installed on the document; null when none.
    static LXExportResponder *of(const LXKestroDocument *document);

    bool answersAction(const QString &selector) const override;
    bool performAction(const QString &selector, QObject *sender) override;

    // The menu commands, with their dialogs.
    void exportRTF();
    void export_docx();
    void printDocument();
    void runPageLayout();

    // What the commands do once the location is chosen (also the developer tool's way in). Each
    // returns false on failure with `error` set to one line naming the path and the reason, and
    // leaves no file at `path`.
    bool write_rtf(const QString &path, QString *error);
    bool write_docx(const QString &path, QString *error);
    // Prints what printDocument prints into a PDF file at `path`, on the document's page layout.
    bool print_pdf(const QString &path, QString *error);

    // A copy of the preview's document and the resolution the preview lays it out for (0: the
    // screen's), so the copy breaks its lines where the preview does.
    struct PreviewCopy {
        std::unique_ptr<QTextDocument> document;
        qreal layout_dpi = 0;
    };
    // Regenerates the preview from the current text and settings and returns a copy of its
    // document; no document when there is no window to make the preview in.
    PreviewCopy preview_copy();
    // Prints the copy onto the device's pages: laid out at its own text width (the preview's; the
    // page's full width when it has none) and resolution, scaled evenly into the printable rectangle.
    static void print_onto(const PreviewCopy &copy, QPagedPaintDevice &device);

private:
    explicit LXExportResponder(LXKestroDocument *document);

    QTextDocument *regenerated_preview();
    // Writes the copy as a PDF file at `path`, whole or not at all.
    bool write_pdf(const PreviewCopy &copy, const QString &path, const QPageLayout &layout, QString *error) const;
    QWidget *dialog_parent() const;
    void report(const QString &what, const QString &details) const;

    LXKestroDocument *document_;
};
