// One draw for all a teacher gets from a document: the preview, the printout, the PDF, the RTF and
// the Word file show the same choice orders and the same word bank, in either view mode and after
// a cancelled print dialog; a changed setting is a new draw, which all of them show alike again.
// The files are read by the programs a teacher opens them with (LibreOffice, a PDF reader).

#include "../export/export_readers.hpp"
#include "../window/window_test_support.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "print/lx_export_responder.hpp"
#include "print/lx_print_panels.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <functional>

using namespace window_test;
using namespace export_readers;

namespace {

// Six multiple-choice gaps (12 million orders) and, in a word bank, nine words (362880 orders).
const QString kText = QStringLiteral("We _went [went/go/gone]_ home and _saw [saw/see/seen/sees]_ a _cat_.\n"
                                     "The _dog [dog/cow/pig/hen]_ _ran [ran/run/runs]_ to the "
                                     "_barn [barn/shed/yard/farm]_.\n"
                                     "\n"
                                     "It _was [was/is/were/be]_ late.");

// The words whose order is drawn (the options, the answers and the distractors), and no other word
// of the exercise.
const QStringList kDrawnWords = {"went", "go",  "gone", "saw",  "see", "seen", "sees", "cat",  "dog",
                                 "cow",  "pig", "hen",  "ran",  "run", "runs", "barn", "shed", "yard",
                                 "farm", "was", "is",   "were", "be",  "owl",  "bee"};

// The drawn words of a text in reading order: the order of each choice field's options, of the
// word bank, and of the key's fields. Line breaks, boxes and fonts make no difference.
QStringList drawn_order(const QString &text)
{
    static const QRegularExpression non_word(QStringLiteral("[\\W_]+"));  // a gap's marks too
    QStringList order;
    for (const QString &word : text.normalized(QString::NormalizationForm_KC).split(non_word, Qt::SkipEmptyParts)) {
        if (kDrawnWords.contains(word))
            order << word;
    }
    return order;
}

QString read_text(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The print dialog: prints into a PDF file when one is set, and is cancelled otherwise.
class PrintDialog : public LXPrintPanels {
public:
    bool run_print_dialog(QWidget *, QPrinter &printer) override
    {
        if (pdf_path.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf_path);
        return true;
    }
    bool run_page_setup(QWidget *, QPageLayout &) override { return false; }

    QString pdf_path;
};

class OneDraw : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        previous_panels = LXPrintPanels::install(&print_dialog);
        made = std::make_unique<WindowedDocument>(kText, &delegate_scope.delegate);
        set("hint_show_mode", qint64(LXTextProcessor::HINT_BEHIND_GAPS));
        set("include_key", true);
    }
    void TearDown() override
    {
        made.reset();
        LXPrintPanels::install(previous_panels);
    }

    void set(const char *key, const QVariant &value)
    {
        made->document->text_processing_config()->set_value_for_key(value, QString::fromLatin1(key));
    }
    LXExportResponder *responder() const { return LXExportResponder::install(made->document.get()); }
    QStringList shown_order() const
    {
        return drawn_order(made->controller->preview_text_controller()->document()->toPlainText());
    }
    QString path(const QString &name) const { return folder.filePath(name); }

    // Every output of the document, named after `stage`: printed through the print dialog, the
    // PDF, the RTF and the Word file, as the File menu's commands write them once their dialogs
    // are answered. Then the print dialog once more, cancelled.
    void export_all(const QString &stage)
    {
        print_dialog.pdf_path = path(stage + "-printed.pdf");
        responder()->printDocument();
        print_dialog.pdf_path.clear();
        QString error;
        ASSERT_TRUE(responder()->print_pdf(path(stage + "-pdf.pdf"), &error)) << error.toStdString();
        ASSERT_TRUE(responder()->write_rtf(path(stage + "-rtf.rtf"), &error)) << error.toStdString();
        ASSERT_TRUE(responder()->write_docx(path(stage + "-word.docx"), &error)) << error.toStdString();
        responder()->printDocument();
        stages << stage;
    }

    DelegateScope delegate_scope;
    MainMenuScope menu_scope;
    PrintDialog print_dialog;
    LXPrintPanels *previous_panels = nullptr;
    QTemporaryDir folder;
    std::unique_ptr<WindowedDocument> made;
    QStringList stages;
};

}  // namespace

TEST_F(OneDraw, EveryOutputShowsThePreviewsDrawUntilTheSettingsChange)
{
    REQUIRE_READER(soffice, "soffice");
    REQUIRE_READER(pdftotext, "pdftotext");
    made->controller->change_view_mode(LXViewMode::Preview);
    const QStringList choices = shown_order();
    ASSERT_EQ(choices.size(), 2 * 23)
        << "every option and the hint of the gap without options, in the text and the key";

    // The same draw from the preview, from the source and back in the preview, and after a
    // cancelled print dialog.
    QHash<QString, QStringList> expected;
    export_all("preview");
    EXPECT_EQ(shown_order(), choices) << "in the preview after the exports";
    expected["preview"] = choices;
    made->controller->change_view_mode(LXViewMode::Source);
    export_all("source");
    expected["source"] = choices;
    made->controller->change_view_mode(LXViewMode::Preview);
    EXPECT_EQ(shown_order(), choices) << "back in the preview";

    // A setting the orders do not show is a new draw all the same, and so is the word bank.
    set("gap_number_gaps", true);
    const QStringList renumbered = shown_order();
    EXPECT_NE(renumbered, choices);
    export_all("renumbered");
    expected["renumbered"] = renumbered;
    set("hint_show_mode", qint64(LXTextProcessor::HINT_BEFORE_TEXT));
    set("hint_distractors_list", "owl, bee");
    const QStringList bank = shown_order();
    ASSERT_EQ(bank.size(), 9 + 7) << "the word bank and the key's answers";
    export_all("bank");
    expected["bank"] = bank;
    EXPECT_EQ(shown_order(), bank) << "in the preview after the exports";

    QStringList rich;
    for (const QString &stage : std::as_const(stages))
        rich << path(stage + "-rtf.rtf") << path(stage + "-word.docx");
    const QStringList texts =
        LibreOffice(*soffice).convert(rich, QStringLiteral("txt:Text (encoded):UTF8"), path(QStringLiteral("text")));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString stage = stages[i / 2];
        EXPECT_EQ(drawn_order(read_text(texts[i])), expected[stage]) << rich[i].toStdString();
    }
    for (const QString &stage : std::as_const(stages)) {
        for (const QString &pdf : {path(stage + "-printed.pdf"), path(stage + "-pdf.pdf")}) {
            const QString text = run(*pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, "-"});
            EXPECT_EQ(drawn_order(text), expected[stage]) << pdf.toStdString();
        }
    }
}
