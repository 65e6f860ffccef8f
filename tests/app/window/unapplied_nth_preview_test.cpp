// A test of the n-th word previewed in the editor and not applied stays in the window: whatever
// takes the text out of it (the preview, Save, Save As, the exports, printing, closing) cancels the
// preview first. What goes out is what went out before the slider moved, the hand-made gaps with
// their alternatives, hints and credits intact; neither the test nor its cancel adds a step to the
// undo history or marks the document changed, and the test's controls show that no preview runs.

#include "../export/export_readers.hpp"
#include "../inspectors/source_inspectors_support.hpp"

#include "platform/app/document_interaction.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/document_controller.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "print/lx_export_responder.hpp"
#include "print/lx_print_panels.hpp"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

using source_inspectors::pane_button;
using source_inspectors::SourceWindow;

const QString HANDMADE = QStringLiteral("The council _voted/decided [made up its mind] (2cr)_ late on Tuesday, and the "
                                        "mayor _agreed [said yes]_ at once.\nNobody _expected/foresaw (3cr)_ it.");

// The save dialogs answer with a set path. Closing asks nothing here: without the application a
// window closes its document at once.
class SavePanels : public platform::Panels {
public:
    QStringList chooseDocumentsToOpen(QWidget *) override { return {}; }
    QString chooseSaveLocation(QWidget *, const QString &, const QString &) override { return save_path; }
    SaveChoice askToSaveChanges(QWidget *, const QString &) override { return SaveChoice::Cancel; }
    bool confirmRevert(QWidget *, const QString &) override { return false; }
    void showError(QWidget *, const QString &what, const QString &details) override
    {
        ADD_FAILURE() << what.toStdString() << ' ' << details.toStdString();
    }
    void showAbout(QWidget *) override {}

    QString save_path;
};

// The print dialog prints into a PDF file.
class PdfPrintPanels : public LXPrintPanels {
public:
    bool run_print_dialog(QWidget *, QPrinter &printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf_path);
        return true;
    }
    bool run_page_setup(QWidget *, QPageLayout &) override { return false; }

    QString pdf_path;
};

QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The body of a Word file (word/document.xml); empty when it cannot be read.
QByteArray docx_body(const QString &path)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return {};
    QByteArray body;
    zip_stat_t stat;
    if (zip_stat(archive, "word/document.xml", 0, &stat) == 0) {
        body.resize(qsizetype(stat.size));
        zip_file_t *file = zip_fopen(archive, "word/document.xml", 0);
        if (!file || zip_fread(file, body.data(), stat.size) != zip_int64_t(stat.size))
            body.clear();
        if (file)
            zip_fclose(file);
    }
    zip_discard(archive);
    return body;
}

QString saved_text(const QString &package)
{
    LXKestroDocument saved;
    saved.readFromURL(package, QString());
    return saved.source_string();
}

class UnappliedNthPreviewTest : public ::testing::Test {
public:
    void SetUp() override
    {
        platform::Bundle::main().setLanguage(QStringLiteral("en"));
        ASSERT_TRUE(folder.isValid());
        former_panels = platform::Panels::install(&panels);
        former_print_panels = LXPrintPanels::install(&print_panels);
    }
    void TearDown() override
    {
        platform::Panels::install(former_panels);
        LXPrintPanels::install(former_print_panels);
    }

    QString path(const QString &name) const { return folder.filePath(name); }

    window_test::DelegateScope delegate_scope;
    QTemporaryDir folder;
    SavePanels panels;
    PdfPrintPanels print_panels;
    platform::Panels *former_panels = nullptr;
    LXPrintPanels *former_print_panels = nullptr;
    platform::DocumentController documents{QStringLiteral("Kestro text"),
                                           [] { return std::make_unique<LXKestroDocument>(); }};
    platform::DocumentInteraction interaction{documents, QStringLiteral("kestro")};
};

// A way the text leaves the window: `out` takes it out (in its `run`, 0 before the slider moved,
// 1 after) and tells what went out. What went out after the slider moved must be what went out
// before it, or the hand-made text where the row runs only once.
struct Exit {
    using Out = std::function<QString(UnappliedNthPreviewTest &, SourceWindow &, int run)>;
    enum Expected { AS_BEFORE, HANDMADE_TEXT };
    enum After { STAYS_CHANGED, SAVED, CLOSED };

    const char *name;
    Out out;
    Expected expected;
    After after = STAYS_CHANGED;
    // What the teacher did before the slider moved.
    std::function<void(UnappliedNthPreviewTest &, SourceWindow &)> before = {};
};

LXExportResponder *responder_of(SourceWindow &w)
{
    return LXExportResponder::of(w.document.get());
}

QString run_name(const char *stem, int run, const char *extension)
{
    return QStringLiteral("%1-%2.%3").arg(QLatin1String(stem)).arg(run).arg(QLatin1String(extension));
}

QString saved_package(UnappliedNthPreviewTest &t, const QString &name, bool saved)
{
    return saved ? saved_text(t.path(name)) : QStringLiteral("(not saved)");
}

const std::vector<Exit> &exits()
{
    static const std::vector<Exit> table = {
        {"switch to the preview",
         [](UnappliedNthPreviewTest &, SourceWindow &w, int) {
             w.controller->change_view_mode(LXViewMode::Preview);
             return w.controller->preview_text_controller()->string();
         },
         Exit::AS_BEFORE},
        {"Save",
         [](UnappliedNthPreviewTest &t, SourceWindow &w, int) {
             return saved_package(t, QStringLiteral("Saved.kestro"), t.interaction.saveDocument(w.document.get()));
         },
         Exit::HANDMADE_TEXT, Exit::SAVED,
         // Saved once, so that Save writes to its package; the package is gone since, so that
         // whatever is found there was written by the Save after the slider moved.
         [](UnappliedNthPreviewTest &t, SourceWindow &w) {
             w.document->saveToURL(t.path(QStringLiteral("Saved.kestro")));
             ASSERT_TRUE(QDir(t.path(QStringLiteral("Saved.kestro"))).removeRecursively());
         }},
        {"Save As",
         [](UnappliedNthPreviewTest &t, SourceWindow &w, int) {
             t.panels.save_path = t.path(QStringLiteral("Other.kestro"));
             return saved_package(t, QStringLiteral("Other.kestro"), t.interaction.saveDocumentAs(w.document.get()));
         },
         Exit::HANDMADE_TEXT, Exit::SAVED},
        {"RTF export",
         [](UnappliedNthPreviewTest &t, SourceWindow &w, int run) {
             t.panels.save_path = t.path(run_name("exercise", run, "rtf"));
             responder_of(w)->exportRTF();
             return QString::fromLatin1(file_bytes(t.panels.save_path));
         },
         Exit::AS_BEFORE},
        {"Word export",
         [](UnappliedNthPreviewTest &t, SourceWindow &w, int run) {
             t.panels.save_path = t.path(run_name("exercise", run, "docx"));
             responder_of(w)->export_docx();
             return QString::fromUtf8(docx_body(t.panels.save_path));
         },
         Exit::AS_BEFORE},
        {"closing the window",
         [](UnappliedNthPreviewTest &, SourceWindow &w, int) {
             w.controller->window()->close();
             return w.text();
         },
         Exit::HANDMADE_TEXT, Exit::CLOSED},
    };
    return table;
}

// Moves the slider of the n-th word test as the user does: a preview of every third word runs.
void preview_every_third_word(SourceWindow &w)
{
    w.nth()->slider()->setSliderPosition(3);
    w.settle();
    ASSERT_TRUE(w.nth()->preview_mode());
    ASSERT_NE(w.text(), HANDMADE);
}

// No preview runs, and the n-th word test's controls say so.
void expect_idle(SourceWindow &w)
{
    w.controller->change_view_mode(LXViewMode::Source);
    LXNthTestViewController *nth = w.nth();
    EXPECT_FALSE(nth->preview_mode());
    EXPECT_FALSE(w.editor()->isReadOnly());
    EXPECT_EQ(w.editor()->toPlainText(), HANDMADE);
    EXPECT_EQ(nth->slider()->value(), 0);
    EXPECT_EQ(nth->label()->text(), QStringLiteral("Move the slider to choose n"));
    EXPECT_FALSE(pane_button(nth->confirm_pane(), QStringLiteral("cancel"))->isEnabled());
    EXPECT_FALSE(pane_button(nth->confirm_pane(), QStringLiteral("submit"))->isEnabled());
}

void check_exit(UnappliedNthPreviewTest &t, const Exit &exit)
{
    SCOPED_TRACE(exit.name);
    SourceWindow w(&t.delegate_scope.delegate, HANDMADE);
    w.nth();  // the sidebar as the user finds it
    if (exit.before)
        exit.before(t, w);
    QString expected = HANDMADE;
    if (exit.expected == Exit::AS_BEFORE) {
        expected = exit.out(t, w, 0);
        ASSERT_FALSE(expected.isEmpty());
        w.controller->change_view_mode(LXViewMode::Source);
    }
    ASSERT_NO_FATAL_FAILURE(preview_every_third_word(w));
    const quint64 history = w.undo()->stateId();
    const int changes = w.document->changeCount();

    EXPECT_EQ(exit.out(t, w, 1), expected);
    EXPECT_EQ(w.text(), HANDMADE);
    // Neither the test tried nor its cancel is a change of the document's.
    EXPECT_EQ(w.undo()->stateId(), history);
    EXPECT_EQ(w.document->changeCount(), exit.after == Exit::SAVED ? 0 : changes);
    EXPECT_FALSE(w.document->isDocumentEdited());
    if (exit.after != Exit::CLOSED)
        expect_idle(w);
}

TEST_F(UnappliedNthPreviewTest, NoExitOfTheTextTakesTheUnappliedPreview)
{
    for (const Exit &exit : exits())
        check_exit(*this, exit);
}

TEST_F(UnappliedNthPreviewTest, PrintingToAPdfFileTakesTheTextFromBeforeThePreview)
{
    REQUIRE_READER(pdftotext, "pdftotext");
    const Exit print = {"printing to a PDF file",
                        [pdftotext = *pdftotext](UnappliedNthPreviewTest &t, SourceWindow &w, int run) {
                            t.print_panels.pdf_path = t.path(run_name("printed", run, "pdf"));
                            responder_of(w)->printDocument();
                            return export_readers::pdf_lines(pdftotext, t.print_panels.pdf_path).join(u'\n');
                        },
                        Exit::AS_BEFORE};
    check_exit(*this, print);
}

}  // namespace
