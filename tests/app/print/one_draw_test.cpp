// One draw for all a teacher gets from a document: the preview, the printout, the PDF, the RTF and
// the Word file show the same choice orders, paragraph order and word bank, in either view mode
// and after a cancelled print dialog. A setting that only changes the look (the key, the task, the
// credits, the fill, the gap length and sizing, the numbering) keeps that draw in all of them, so
// that a key or a sheet printed later fits the sheets printed before; a setting of the draw is a
// new draw, which all of them show alike again. The files are read by the programs a teacher opens
// them with (LibreOffice, a PDF reader).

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

// Six multiple-choice gaps (12 million orders) in three paragraphs and, in a word bank, ten words
// with the teacher's two distractors (3.6 million orders), and words drawn from the text.
const QString kText = QStringLiteral("We _went [went/go/gone]_ home and _saw [saw/see/seen/sees]_ a _cat_.\n"
                                     "The _dog [dog/cow/pig/hen]_ _ran [ran/run/runs]_ to the "
                                     "_barn [barn/shed/yard/farm]_.\n"
                                     "\n"
                                     "It _was [was/is/were/be]_ late.\n"
                                     "\n"
                                     "Owls _hoot_ at night.");

// The words whose order is drawn or shows the draw (the options, the answers, the distractors and
// the words that tell the paragraphs apart), lower-cased, and no word of the task, the credits,
// the fill, the numbers or the headings.
const QStringList kDrawnWords = {"went", "go",   "gone", "saw",  "see",  "seen", "sees", "cat",  "dog",  "cow",  "pig",
                                 "hen",  "ran",  "run",  "runs", "barn", "shed", "yard", "farm", "was",  "is",   "were",
                                 "be",   "hoot", "owl",  "bee",  "we",   "home", "it",   "late", "owls", "night"};

QStringList drawn_words(const QString &line)
{
    static const QRegularExpression non_word(QStringLiteral("[\\W_]+"));  // a gap's marks too
    QStringList order;
    const QString words = line.normalized(QString::NormalizationForm_KC).toLower();
    for (const QString &word : words.split(non_word, Qt::SkipEmptyParts)) {
        if (kDrawnWords.contains(word))
            order << word;
    }
    return order;
}

// The drawn words of a sheet in reading order: the word bank's (its entries are quoted, wherever
// it stands), the exercise text's (its paragraphs and each choice field's options) and the key's
// (after its heading). Line breaks, boxes, fonts and case make no difference.
struct Orders {
    QStringList bank;
    QStringList text;
    QStringList key;
    bool operator==(const Orders &) const = default;
};

Orders orders_of(const QString &sheet)
{
    static const QRegularExpression line_break(QStringLiteral("[\\n\\r\\f\\x{2028}\\x{2029}]"));
    Orders orders;
    bool in_key = false;
    for (const QString &line : sheet.split(line_break)) {
        if (line.trimmed() == QLatin1String("key")) {
            in_key = true;
            continue;
        }
        const bool quoted = line.contains(u'"') || line.contains(u'\u201C') || line.contains(u'\u201D');
        (in_key ? orders.key : quoted ? orders.bank : orders.text) << drawn_words(line);
    }
    return orders;
}

// The orders as printed before: the same bank and text, and the same key where the sheet has one.
void expect_orders_as_printed(const Orders &shown, const Orders &printed, const QString &where)
{
    EXPECT_EQ(shown.bank, printed.bank) << where.toStdString() << ": the word bank";
    EXPECT_EQ(shown.text, printed.text) << where.toStdString() << ": the paragraphs and choices";
    if (!shown.key.isEmpty())
        EXPECT_EQ(shown.key, printed.key) << where.toStdString() << ": the key";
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

    void set(const QString &key, const QVariant &value)
    {
        made->document->text_processing_config()->set_value_for_key(value, key);
    }
    QVariant get(const QString &key) const { return made->document->text_processing_config()->cval(key); }
    LXExportResponder *responder() const { return LXExportResponder::install(made->document.get()); }
    Orders shown_orders() const
    {
        return orders_of(made->controller->preview_text_controller()->document()->toPlainText());
    }
    QString path(const QString &name) const { return folder.filePath(name); }

    // The PDF, the RTF and the Word file of the document, named after `stage`, as the File menu's
    // commands write them once their dialogs are answered; the printed orders are those the
    // preview shows now.
    void export_files(const QString &stage)
    {
        QString error;
        ASSERT_TRUE(responder()->print_pdf(path(stage + "-pdf.pdf"), &error)) << error.toStdString();
        ASSERT_TRUE(responder()->write_rtf(path(stage + "-rtf.rtf"), &error)) << error.toStdString();
        ASSERT_TRUE(responder()->write_docx(path(stage + "-word.docx"), &error)) << error.toStdString();
        stages << stage;
        expected[stage] = shown_orders();
    }
    // Every output: printed through the print dialog, and the files; then the print dialog once
    // more, cancelled.
    void export_all(const QString &stage)
    {
        print_dialog.pdf_path = path(stage + "-printed.pdf");
        responder()->printDocument();
        print_dialog.pdf_path.clear();
        export_files(stage);
        responder()->printDocument();
        printed_stages << stage;
    }

    // Each file of each stage, as LibreOffice and pdftotext read it, shows the orders the preview
    // showed when it was written.
    void expect_files_show_their_stages(const QString &soffice, const QString &pdftotext)
    {
        QStringList rich;
        for (const QString &stage : std::as_const(stages))
            rich << path(stage + "-rtf.rtf") << path(stage + "-word.docx");
        const QStringList texts =
            LibreOffice(soffice).convert(rich, QStringLiteral("txt:Text (encoded):UTF8"), path(QStringLiteral("text")));
        for (qsizetype i = 0; i < texts.size(); ++i)
            expect_orders_as_printed(orders_of(read_text(texts[i])), expected[stages[i / 2]], rich[i]);
        for (const QString &stage : std::as_const(stages)) {
            QStringList pdfs{path(stage + "-pdf.pdf")};
            if (printed_stages.contains(stage))
                pdfs << path(stage + "-printed.pdf");
            for (const QString &pdf : pdfs) {
                const QString text = run(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, "-"});
                expect_orders_as_printed(orders_of(text), expected[stage], pdf);
            }
        }
    }

    DelegateScope delegate_scope;
    MainMenuScope menu_scope;
    PrintDialog print_dialog;
    LXPrintPanels *previous_panels = nullptr;
    QTemporaryDir folder;
    std::unique_ptr<WindowedDocument> made;
    QStringList stages;
    QStringList printed_stages;
    QHash<QString, Orders> expected;
};

}  // namespace

TEST_F(OneDraw, EveryOutputShowsThePreviewsDrawUntilADrawSettingChanges)
{
    REQUIRE_READER(soffice, "soffice");
    REQUIRE_READER(pdftotext, "pdftotext");
    made->controller->change_view_mode(LXViewMode::Preview);
    const Orders choices = shown_orders();
    ASSERT_EQ(choices.text.size(), 30) << "every option and the words of the paragraphs";
    ASSERT_EQ(choices.key, choices.text) << "the key lists the options in the sheet's orders";

    // The same draw from the preview, from the source and back in the preview, and after a
    // cancelled print dialog.
    export_all("preview");
    EXPECT_EQ(shown_orders(), choices) << "in the preview after the exports";
    made->controller->change_view_mode(LXViewMode::Source);
    export_all("source");
    expected["source"] = choices;
    made->controller->change_view_mode(LXViewMode::Preview);
    EXPECT_EQ(shown_orders(), choices) << "back in the preview";

    // The teacher's distractors are part of the draw, even where the choices do not show them:
    // a new draw, and so is the word bank.
    set("hint_distractors_list", "owl, bee");
    const Orders redrawn = shown_orders();
    EXPECT_NE(redrawn.text, choices.text);
    export_all("redrawn");
    set("hint_show_mode", qint64(LXTextProcessor::HINT_BEFORE_TEXT));
    const Orders bank = shown_orders();
    ASSERT_EQ(bank.bank.size(), 10) << "the eight answers and the two distractors";
    export_all("bank");
    EXPECT_EQ(shown_orders(), bank) << "in the preview after the exports";

    expect_files_show_their_stages(*soffice, *pdftotext);
}

namespace {

struct LookSetting {
    QString key;
    QVariant value;
};

// Every setting outside the draw, switched from its default.
const QList<LookSetting> kLookOnly = {
    {"include_key", false},
    {"include_task", false},
    {"task_text", "Choose"},
    {"task_show_credits", false},
    {"gap_show_credits", false},
    {"gap_fill_character", "."},
    {"gap_length", qint64(4)},
    {"gap_sizing_mode", qint64(LXTextProcessor::GAP_EQUAL_SIZING)},
    {"gap_number_gaps", true},
    {"number_paragraphs", true},
    {"scramble_task_text", "Order them"},
    {"hint_multiple_words", false},
    {"hint_lower_case", false},
};

}  // namespace

// Sheets printed, then one setting outside the draw switched: the preview and every file show the
// word bank, the paragraphs and every choice in the orders printed before, with choices behind the
// gaps and with a word bank before or behind the text.
TEST_F(OneDraw, ASettingOutsideTheDrawLeavesEveryOrderAsPrinted)
{
    REQUIRE_READER(soffice, "soffice");
    REQUIRE_READER(pdftotext, "pdftotext");
    set("scramble_paragraphs", true);
    set("hint_distractors_list", "owl, bee");
    set("hint_text_distractors_number", qint64(2));
    made->controller->change_view_mode(LXViewMode::Preview);
    const struct {
        QString name;
        qint64 placement;
        QList<LookSetting> own;
    } placements[] = {
        {"choices", LXTextProcessor::HINT_BEHIND_GAPS, {}},
        {"bank",
         LXTextProcessor::HINT_BEFORE_TEXT,
         {{"hint_show_mode", qint64(LXTextProcessor::HINT_BEHIND_TEXT_FOLDING)},
          {"hint_show_mode", qint64(LXTextProcessor::HINT_BEHIND_TEXT_NO_FOLDING)}}},
    };
    for (const auto &[name, placement, own] : placements) {
        set("hint_show_mode", placement);
        const Orders printed = shown_orders();
        ASSERT_FALSE(printed.text.isEmpty() || printed.key.isEmpty()) << name.toStdString();
        ASSERT_EQ(printed.bank.isEmpty(), placement == LXTextProcessor::HINT_BEHIND_GAPS) << name.toStdString();
        export_files(name);
        const QList<LookSetting> settings = kLookOnly + own;
        for (qsizetype i = 0; i < settings.size(); ++i) {
            const LookSetting &setting = settings[i];
            const QString stage = QStringLiteral("%1-%2").arg(name).arg(i);
            const QVariant before = get(setting.key);
            ASSERT_NE(before, setting.value) << stage.toStdString();
            set(setting.key, setting.value);
            expect_orders_as_printed(shown_orders(), printed,
                                     QStringLiteral("the preview of %1 with %2 switched").arg(name, setting.key));
            export_files(stage);
            expected[stage] = printed;
            set(setting.key, before);
        }
    }
    expect_files_show_their_stages(*soffice, *pdftotext);
}
