#include "print/lx_export_responder.hpp"

#include "../export/export_readers.hpp"
#include "../window/window_test_support.hpp"
#include "export/lx_exercise_export.hpp"
#include "export/lx_print_info.hpp"
#include "full_disk.hpp"
#include "message_capture.hpp"
#include "pasted_data.hpp"
#include "pipe_guard.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/app/long_word_wrap.hpp"
#include "platform/app/responder_chain.hpp"
#include "platform/foundation/random_source.hpp"
#include "platform/rich_text/rtf_writer.hpp"
#include "platform/rich_text/sealed_text_document.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "preview_questions.hpp"
#include "print/lx_print_panels.hpp"
#include "shown_preview.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "text_processor/lx_gap_hint.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "text_processor/lx_text_processor.hpp"
#include "unprivileged_scope.hpp"
#include "window/lx_editor_window.hpp"
#include "window/lx_scroll_view.hpp"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace window_test;
using export_readers::run;

namespace {

// An exercise with what a reader may get wrong: umlauts, "ß", a character beyond the BMP, a
// multiple-choice field with its check boxes and, in the key, the mark of the correct option.
const QString kExerciseText = QString::fromUtf8("Die Straße ist _schön_ und grün \xF0\x9F\x8C\xB3.\n"
                                                "Er _ging [ging/geht/gehen]_ nach Hause.");

// The panels of the document commands: the save dialog answers with a set path (empty: cancel),
// warnings are recorded.
class FakePanels : public platform::Panels {
public:
    QStringList chooseDocumentsToOpen(QWidget *) override { return {}; }
    QString chooseSaveLocation(QWidget *, const QString &, const QString &extension) override
    {
        asked_extensions << extension;
        return save_path;
    }
    SaveChoice askToSaveChanges(QWidget *, const QString &) override { return SaveChoice::Cancel; }
    bool confirmRevert(QWidget *, const QString &) override { return false; }
    void showError(QWidget *, const QString &what, const QString &details) override
    {
        errors << what + QLatin1Char('\n') + details;
    }
    void showNotice(QWidget *, const QString &what, const QString &details) override
    {
        notices << what + QLatin1Char('\n') + details;
    }
    void showAbout(QWidget *) override {}

    QString save_path;
    QStringList asked_extensions;
    QStringList errors;
    QStringList notices;
};

// The print dialog prints to a PDF file (as its "print to file" does); Page Setup answers with a
// set layout. `during_dialog` runs while the dialog is open.
class FakePrintPanels : public LXPrintPanels {
public:
    bool run_print_dialog(QWidget *, QPrinter &printer) override
    {
        ++print_dialogs;
        if (during_dialog)
            during_dialog();
        if (pdf_path.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf_path);
        return true;
    }
    bool run_page_setup(QWidget *, QPageLayout &layout) override
    {
        if (!page_setup_answer)
            return false;
        layout = *page_setup_answer;
        return true;
    }

    QString pdf_path;
    std::function<void()> during_dialog;
    std::optional<QPageLayout> page_setup_answer;
    int print_dialogs = 0;
};

template <typename Panels, typename Base>
class PanelsScope {
public:
    PanelsScope() : previous_(Base::install(&panels)) {}
    ~PanelsScope() { Base::install(previous_); }
    Panels panels;

private:
    Base *previous_;
};

QStringList files_in(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

class ExportResponderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        made = std::make_unique<WindowedDocument>(kExerciseText, &delegate);
        LXTextProcessingConfig *config = made->document->text_processing_config();
        config->set_value_for_key(QVariant(qint64(LXTextProcessor::HINT_BEHIND_GAPS)),
                                  QStringLiteral("hint_show_mode"));
    }
    void TearDown() override { made.reset(); }

    LXExportResponder *responder() const { return LXExportResponder::of(made->document.get()); }
    LXPreviewTextviewController *preview() const { return made->controller->preview_text_controller(); }
    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }

    DelegateScope delegate_scope;
    MainMenuScope menu_scope;
    FakeDelegate &delegate = delegate_scope.delegate;
    PanelsScope<FakePanels, platform::Panels> panels_scope;
    FakePanels &panels = panels_scope.panels;
    PanelsScope<FakePrintPanels, LXPrintPanels> print_scope;
    FakePrintPanels &print_panels = print_scope.panels;
    QTemporaryDir folder;
    std::unique_ptr<WindowedDocument> made;
};

TEST_F(ExportResponderTest, DocumentWindowAnswersPrintPageSetupAndExportsAlongItsChain)
{
    QWidget *window = made->controller->window();
    ASSERT_NE(responder(), nullptr);
    EXPECT_EQ(LXExportResponder::install(made->document.get()), responder());  // one per document
    const QList<QObject *> chain = platform::responderChain(window);
    EXPECT_EQ(chain.indexOf(responder()), chain.indexOf(made->document.get()) + 1);
    QWidget other;  // a window without a document
    for (const char *selector : {"exportRTF:", "export_docx", "printDocument:", "runPageLayout:"}) {
        EXPECT_TRUE(platform::canPerformAction(QString::fromLatin1(selector), window)) << selector;
        EXPECT_FALSE(platform::canPerformAction(QString::fromLatin1(selector), &other)) << selector;
    }

    panels.save_path.clear();
    EXPECT_TRUE(platform::sendActionAlongChain(QStringLiteral("exportRTF:"), nullptr, window));
    EXPECT_TRUE(platform::sendActionAlongChain(QStringLiteral("export_docx"), nullptr, window));
    EXPECT_EQ(panels.asked_extensions, (QStringList{"rtf", "docx"}));
    EXPECT_TRUE(platform::sendActionAlongChain(QStringLiteral("printDocument:"), nullptr, window));
    EXPECT_EQ(print_panels.print_dialogs, 1);
}

TEST_F(ExportResponderTest, CancelledSaveDialogWritesNothingAndGeneratesNothing)
{
    // A preview text no generator would make: any run of the exercise would replace it.
    preview()->setString(QStringLiteral("as before"));
    panels.save_path.clear();
    responder()->exportRTF();
    responder()->export_docx();
    EXPECT_EQ(panels.asked_extensions, (QStringList{"rtf", "docx"}));
    EXPECT_EQ(preview()->string(), QStringLiteral("as before"));
    EXPECT_TRUE(made->controller->text_processor()->gaps().empty());
    EXPECT_TRUE(files_in(folder.path()).isEmpty());
    EXPECT_TRUE(panels.errors.isEmpty());
    EXPECT_EQ(made->controller->current_view_mode(), LXViewMode::Source);
}

TEST_F(ExportResponderTest, FailedExportWarnsWithPathAndReasonAndLeavesNoFile)
{
    const QString read_only = path("read-only");
    ASSERT_TRUE(QDir().mkdir(read_only));
    ASSERT_TRUE(
        QFile::setPermissions(read_only, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    struct Case {
        void (LXExportResponder::*command)();
        QString name;
        QString warning;
    };
    const QList<Case> cases = {
        {&LXExportResponder::exportRTF, QStringLiteral("exercise.rtf"),
         QStringLiteral("The RTF file could not be written.")},
        {&LXExportResponder::export_docx, QStringLiteral("exercise.docx"),
         QStringLiteral("The Word file could not be written.")},
    };
    for (const Case &c : cases) {
        for (const QString &target : {read_only + QLatin1Char('/') + c.name, path("missing/") + c.name}) {
            panels.errors.clear();
            panels.save_path = target;
            MessageCapture capture;
            {
                UnprivilegedScope unprivileged;
                (responder()->*c.command)();
            }
            ASSERT_EQ(panels.errors.size(), 1) << target.toStdString();
            const QString warning = panels.errors.first();
            EXPECT_TRUE(warning.startsWith(c.warning + QLatin1Char('\n'))) << warning.toStdString();
            EXPECT_TRUE(warning.contains(target)) << warning.toStdString();
            // The system's reason follows the path.
            EXPECT_GT(warning.size(), warning.indexOf(target) + target.size() + 3) << warning.toStdString();
            EXPECT_TRUE(capture.messages().join(QLatin1Char('\n')).contains(target));
        }
    }
    QFile::setPermissions(read_only, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QDir(read_only).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

// Onto a full disk every export and a print into a PDF file fail with the system's reason, the
// path and the word that the file already there is unchanged; that file keeps its bytes, and no
// other file is left. The same where a little room is left and the disk fills up on the way. (A
// buffered write fails only when it is committed, which QSaveFile missed: RTF and PDF then said
// "Unknown error" or "Nothing was printed.", or put an empty file in place; a write the system
// took only part of said "Unknown error".)
TEST_F(ExportResponderTest, ExportsOntoAFullDiskSayWhyAndKeepTheOldFile)
{
    // Some pages of gaps: every file written is larger than the room left.
    made->document->setString(QStringLiteral("Das _Wort_ hier und _dort_.\n").repeated(1500));
    const QByteArray old_bytes = "the export of last week";
    struct Case {
        QString name;
        std::function<void(const QString &)> run;  // exports to the path, its warning into panels.errors
    };
    const QList<Case> cases = {
        {QStringLiteral("exercise.rtf"),
         [&](const QString &target) {
             panels.save_path = target;
             responder()->exportRTF();
         }},
        {QStringLiteral("exercise.docx"),
         [&](const QString &target) {
             panels.save_path = target;
             responder()->export_docx();
         }},
        {QStringLiteral("printed.pdf"),
         [&](const QString &target) {
             print_panels.pdf_path = target;
             responder()->printDocument();
         }},
        {QStringLiteral("tool.pdf"),
         [&](const QString &target) {
             QString error;
             if (!responder()->print_pdf(target, &error))
                 panels.errors << error;
         }},
    };
    for (const qint64 room : {0, 4096}) {
        FullDisk disk;
        REQUIRE_FULL_DISK(disk);
        for (const Case &c : cases) {
            QFile old_file(disk.filePath(c.name));
            ASSERT_TRUE(old_file.open(QIODevice::WriteOnly));
            ASSERT_EQ(old_file.write(old_bytes), old_bytes.size());
            old_file.close();
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name.toStdString() + ", room " + std::to_string(room));
            disk.fill(room);
            const QString target = disk.filePath(c.name);
            panels.errors.clear();
            MessageCapture capture;
            c.run(target);
            ASSERT_EQ(panels.errors.size(), 1);
            const QString warning = panels.errors.first();
            EXPECT_TRUE(warning.contains(target)) << warning.toStdString();
            EXPECT_TRUE(warning.contains(QStringLiteral("No space left on device"))) << warning.toStdString();
            EXPECT_TRUE(warning.contains(QStringLiteral("A file already there under this name is unchanged.")))
                << warning.toStdString();
            QFile old_file(target);
            ASSERT_TRUE(old_file.open(QIODevice::ReadOnly));
            EXPECT_EQ(old_file.readAll(), old_bytes);
        }
        QStringList expected = {QStringLiteral("exercise.docx"), QStringLiteral("exercise.rtf"),
                                QStringLiteral("printed.pdf"), QStringLiteral("tool.pdf")};
        EXPECT_EQ(disk.entries(), expected);
    }
}

// In either view mode the RTF is the preview's, byte for byte: in the source mode the export
// makes the preview first (out of sight), in the preview mode it takes the one shown.
TEST_F(ExportResponderTest, RtfIsWhatThePreviewShowsInEitherViewMode)
{
    made->document->setString(kExerciseText + QStringLiteral("\r\nZweite _Zeile_\r\n\r\nund [ohne] Lücke\u2028_x__y_"));
    platform::text::RtfOptions options;
    options.page_layout = LXPrintInfo::of(*made->document).page_layout();
    for (const LXViewMode mode : {LXViewMode::Source, LXViewMode::Preview}) {
        made->controller->change_view_mode(mode);
        ASSERT_EQ(made->controller->current_view_mode(), mode);
        platform::RandomSource::shared().seed(11);
        QString error;
        ASSERT_TRUE(responder()->write_rtf(path("exercise.rtf"), &error)) << error.toStdString();
        QFile written(path("exercise.rtf"));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        platform::RandomSource::shared().seed(11);
        made->controller->regenerate_preview();
        const QByteArray expected = platform::text::rtfFromDocument(*preview()->document(), options);
        ASSERT_TRUE(expected.contains("\\u11036?")) << "a check box";  // the exercise is all there
        EXPECT_EQ(written.readAll(), expected) << "view mode " << view_mode_tag(mode);
    }
}

TEST_F(ExportResponderTest, RtfConvertsInLibreOfficeToTheExercisesText)
{
    REQUIRE_READER(soffice, "soffice");
    panels.save_path = path("exercise.rtf");
    platform::RandomSource::shared().seed(7);
    responder()->exportRTF();
    ASSERT_TRUE(panels.errors.isEmpty()) << panels.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(QFileInfo::exists(panels.save_path));
    // The file holds the exercise the preview shows for the same draw.
    platform::RandomSource::shared().seed(7);
    made->controller->regenerate_preview();
    const QString expected = preview()->document()->toPlainText();
    ASSERT_TRUE(expected.contains(LXGapHint::CHECKBOX));
    ASSERT_TRUE(expected.contains(QString::fromUtf8("Straße")));
    ASSERT_TRUE(expected.contains(QString::fromUtf8("\xF0\x9F\x8C\xB3")));

    QFile converted(export_readers::LibreOffice(*soffice).convert(
        panels.save_path, QStringLiteral("txt:Text (encoded):UTF8"), path("out")));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(converted.readAll());
    text.remove(QChar(0xFEFF));
    const auto normal = [](QString value) {
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(0x00A0), QLatin1Char(' '));
        while (value.endsWith(QLatin1Char('\n')))
            value.chop(1);
        return value;
    };
    EXPECT_EQ(normal(text), normal(expected));
}

// Words and their boxes as pdftotext finds them on the first page.
struct PdfWord {
    QString text;
    QRectF box;
};

std::vector<PdfWord> pdf_words(const QString &pdftotext, const QString &pdf, QSizeF *page)
{
    const QString html = run(pdftotext, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    std::vector<PdfWord> words;
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            *page = QSizeF(a.value(QLatin1String("width")).toDouble(), a.value(QLatin1String("height")).toDouble());
        } else if (xml.name() == QLatin1String("word")) {
            const QPointF top_left(a.value(QLatin1String("xMin")).toDouble(),
                                   a.value(QLatin1String("yMin")).toDouble());
            const QPointF bottom_right(a.value(QLatin1String("xMax")).toDouble(),
                                       a.value(QLatin1String("yMax")).toDouble());
            words.push_back({xml.readElementText(), QRectF(top_left, bottom_right)});
        }
    }
    return words;
}

TEST_F(ExportResponderTest, PrintsACopyOnThePageLayoutChosenInPageSetup)
{
    REQUIRE_READER(pdftotext, "pdftotext");
    // Page Setup… edits the document's page layout.
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(72, 40, 60, 36),
                             QPageLayout::Point);
    int layout_changes = 0;
    QObject::connect(&LXPrintInfo::of(*made->document), &LXPrintInfo::page_layout_changed, [&] { ++layout_changes; });
    print_panels.page_setup_answer = letter;
    ASSERT_TRUE(platform::sendActionAlongChain(QStringLiteral("runPageLayout:"), nullptr, made->controller->window()));
    EXPECT_TRUE(LXPrintInfo::of(*made->document).page_layout().isEquivalentTo(letter));
    EXPECT_EQ(layout_changes, 1);
    EXPECT_EQ(preview()->view()->page_size(), QSizeF(792, 612));  // the preview follows the sheet
    print_panels.page_setup_answer.reset();                       // cancelled: the layout stays
    responder()->runPageLayout();
    EXPECT_TRUE(LXPrintInfo::of(*made->document).page_layout().isEquivalentTo(letter));

    // While the print dialog is open, a refresh replaces the preview: what is printed is the
    // preview as it stood when the command was given, complete when the command returns.
    made->controller->regenerate_preview();
    QString generated;
    print_panels.pdf_path = path("printed.pdf");
    print_panels.during_dialog = [&] {
        generated = preview()->document()->toPlainText();
        preview()->setString(QStringLiteral("Refreshed meanwhile"));
    };
    responder()->printDocument();
    ASSERT_TRUE(QFileInfo(print_panels.pdf_path).size() > 0);
    ASSERT_TRUE(generated.contains(QString::fromUtf8("Straße")));

    QSizeF page;
    const std::vector<PdfWord> words = pdf_words(*pdftotext, print_panels.pdf_path, &page);
    EXPECT_NEAR(page.width(), 792, 0.5);
    EXPECT_NEAR(page.height(), 612, 0.5);
    QStringList texts;
    for (const PdfWord &word : words) {
        texts << word.text;
        // Every word inside the margins.
        EXPECT_GE(word.box.left(), 72 - 0.5) << word.text.toStdString();
        EXPECT_LE(word.box.right(), 792 - 60 + 0.5) << word.text.toStdString();
        EXPECT_GE(word.box.top(), 40 - 0.5) << word.text.toStdString();
        EXPECT_LE(word.box.bottom(), 612 - 36 + 0.5) << word.text.toStdString();
    }
    const QString printed = texts.join(QLatin1Char(' '));
    for (const char *part : {"Die Straße ist", "schön", "nach Hause.", "ging", "gehen"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(part))) << part << " in " << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Refreshed")));
}

TEST_F(ExportResponderTest, PrintedLinesBreakWhereThePreviewsDo)
{
    REQUIRE_READER(pdftotext, "pdftotext");
    QString long_text;
    for (int sentence = 0; sentence < 12; ++sentence)
        long_text +=
            QStringLiteral("Der Lehrer schreibt einen kurzen Text über die _Straße_ und das Wetter im Frühling. ");
    made->document->setString(long_text);
    ASSERT_TRUE(responder()->print_pdf(path("lines.pdf"), nullptr));

    // The lines of the preview's text, as the preview lays them out (empty paragraphs have none in a PDF).
    made->controller->regenerate_preview();
    QTextDocument *shown = preview()->document();
    shown->documentLayout()->blockBoundingRect(shown->lastBlock());  // laid out to its end
    QStringList preview_lines;
    for (QTextBlock block = shown->begin(); block.isValid(); block = block.next()) {
        for (int i = 0; block.layout() && i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            const QString text = block.text().mid(line.textStart(), line.textLength()).simplified();
            if (!text.isEmpty())
                preview_lines << text;
        }
    }
    ASSERT_GT(preview_lines.size(), 6);  // the paragraph wraps

    const QString html = run(*pdftotext, {QStringLiteral("-bbox-layout"), path("lines.pdf"), QStringLiteral("-")});
    QStringList printed_lines;
    QXmlStreamReader xml(html);
    QStringList words;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("word"))
            words << xml.readElementText();
        else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("line")) {
            printed_lines << words.join(QLatin1Char(' '));
            words.clear();
        }
    }
    // Glyphs the PDF's fonts lack are left out by pdftotext: compare the words' last letters' lines.
    ASSERT_EQ(printed_lines.size(), preview_lines.size()) << printed_lines.join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < preview_lines.size(); ++i)
        EXPECT_EQ(printed_lines[i].right(8), preview_lines[i].right(8)) << i;
}

// A word longer than any word of a language (a pasted blob) is laid out in lines, in linear time,
// wherever the text is shown: the editor, the preview and the copy that is printed break it
// anywhere; the printed pages hold the blob from its start to its end.
TEST_F(ExportResponderTest, ABlobWithoutSpacesIsBrokenIntoLinesInEveryView)
{
    REQUIRE_READER(pdftotext, "pdftotext");
    QString blob;
    for (qsizetype i = 0; i < platform::LongWordWrap::LONGEST_WORD + 500; ++i)
        blob += QChar(u'a' + char16_t(i % 26));
    made->document->setString(QStringLiteral("Die _Fähre_ legt ab.\n") + blob);
    QTextDocument *source = made->controller->src_text_controller()->view()->document();
    EXPECT_EQ(source->defaultTextOption().wrapMode(), QTextOption::WrapAnywhere);
    made->controller->regenerate_preview();
    EXPECT_EQ(preview()->document()->defaultTextOption().wrapMode(), QTextOption::WrapAnywhere);
    const std::unique_ptr<QTextDocument> typeset = LXExerciseExport::printable(
        LXTextProcessor::exercise_of(*made->document), LXPrintInfo::of(*made->document).page_layout());
    ASSERT_TRUE(typeset);
    EXPECT_EQ(typeset->defaultTextOption().wrapMode(), QTextOption::WrapAnywhere);

    QString error;
    ASSERT_TRUE(responder()->print_pdf(path("blob.pdf"), &error)) << error.toStdString();
    // (pdftotext also gives the text a page clips away: each page's last line once more.)
    const QString printed = run(*pdftotext, {path("blob.pdf"), QStringLiteral("-")});
    QString joined = printed;
    joined.remove(u'\n').remove(u'\f');
    EXPECT_TRUE(joined.contains(blob.left(2000))) << printed.left(3000).toStdString();
    EXPECT_TRUE(joined.contains(blob.right(2000)));
    EXPECT_GT(printed.count(u'\n'), 20) << "the blob fills many lines";
}

TEST_F(ExportResponderTest, PdfOfTheToolIsWholeOrNotThere)
{
    REQUIRE_READER(pdftotext, "pdftotext");
    QString error;
    ASSERT_TRUE(responder()->print_pdf(path("tool.pdf"), &error)) << error.toStdString();
    const QString text = run(*pdftotext, {path("tool.pdf"), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QString::fromUtf8("Straße"))) << text.toStdString();
    // The multiple-choice field's check boxes have a glyph in the PDF's fonts (pdftotext leaves
    // out what no font of the PDF draws).
    EXPECT_TRUE(text.contains(QChar(0x2B1C))) << text.toStdString();
    QSizeF page;
    pdf_words(*pdftotext, path("tool.pdf"), &page);
    EXPECT_NEAR(page.width(), 595.3, 0.5);  // A4, the default layout
    EXPECT_NEAR(page.height(), 841.9, 0.5);

    const QString target = path("missing/tool.pdf");
    EXPECT_FALSE(responder()->print_pdf(target, &error));
    EXPECT_TRUE(error.contains(target)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

// Pieces of text of the PDF's first page as pdftohtml reads them, each with whether it is set in a
// bold font (pdftohtml marks those with <b>).
struct PdfRun {
    QString text;
    bool bold;
};

std::vector<PdfRun> pdf_runs(const QString &pdftohtml, const QString &pdf)
{
    const QString xml_text =
        run(pdftohtml, {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"), QStringLiteral("-f"),
                        QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf});
    std::vector<PdfRun> runs;
    QXmlStreamReader xml(xml_text);
    int bold = 0;
    bool in_text = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("text"))
                in_text = true;
            else if (xml.name() == QLatin1String("b"))
                ++bold;
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() == QLatin1String("text"))
                in_text = false;
            else if (xml.name() == QLatin1String("b"))
                --bold;
            break;
        case QXmlStreamReader::Characters:
            if (in_text)
                runs.push_back({xml.text().toString(), bold > 0});
            break;
        default:
            break;
        }
    }
    return runs;
}

// The preview as it stands is printed and written as RTF: a word typed into it and a word made
// bold there, across a switch to the source and back, as long as neither text nor settings changed.
TEST_F(ExportResponderTest, PrintPdfAndRtfTakeThePreviewAsItStands)
{
    REQUIRE_READER(pdftotext, "pdftotext");
    REQUIRE_READER(pdftohtml, "pdftohtml");
    made->controller->change_view_mode(LXViewMode::Preview);
    LXPreviewTextview *view = preview()->view();
    view->setFocus();
    view->moveCursor(QTextCursor::End);
    QTest::keyClicks(view, QStringLiteral(" Zugabe"));
    QTextCursor hause = view->document()->find(QStringLiteral("Hause"));
    ASSERT_FALSE(hause.isNull());
    view->setTextCursor(hause);
    view->toggle_trait(LXPreviewTextview::BOLD_TRAIT);
    made->controller->change_view_mode(LXViewMode::Source);
    made->controller->change_view_mode(LXViewMode::Preview);
    ASSERT_TRUE(preview()->string().contains(QStringLiteral("Zugabe"))) << "kept across the switches";

    QString error;
    ASSERT_TRUE(responder()->print_pdf(path("preview.pdf"), &error)) << error.toStdString();
    print_panels.pdf_path = path("printed.pdf");
    responder()->printDocument();
    ASSERT_TRUE(responder()->write_rtf(path("preview.rtf"), &error)) << error.toStdString();
    EXPECT_TRUE(preview()->holds_changes()) << "nothing regenerated the preview";
    EXPECT_EQ(made->controller->current_view_mode(), LXViewMode::Preview);

    for (const char *pdf : {"preview.pdf", "printed.pdf"}) {
        SCOPED_TRACE(pdf);
        EXPECT_TRUE(run(*pdftotext, {path(pdf), QStringLiteral("-")}).contains(QStringLiteral("Zugabe")));
        std::optional<bool> hause_bold;
        std::optional<bool> strasse_bold;
        QStringList seen;
        for (const PdfRun &r : pdf_runs(*pdftohtml, path(pdf))) {
            seen << r.text + (r.bold ? QStringLiteral("(bold)") : QString());
            if (r.text.trimmed() == QStringLiteral("Hause") && !hause_bold)
                hause_bold = r.bold;
            if (r.text.contains(QString::fromUtf8("Straße")) && !strasse_bold)
                strasse_bold = r.bold;
        }
        ASSERT_TRUE(hause_bold && strasse_bold);
        EXPECT_TRUE(*hause_bold) << "the word made bold in the preview: " << seen.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(*strasse_bold) << "the text around it";
    }

    QFile rtf(path("preview.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    platform::text::RtfOptions options;
    options.page_layout = LXPrintInfo::of(*made->document).page_layout();
    const QByteArray written = rtf.readAll();
    EXPECT_TRUE(written.contains("Zugabe"));
    EXPECT_EQ(written, platform::text::rtfFromDocument(*preview()->document(), options));
}

// What printing and the PDF are handed is the preview paragraph by paragraph, its formats
// included, also where the preview's first paragraph was left empty: by a line break typed at the
// top of the sheet, or by its text deleted.
TEST_F(ExportResponderTest, WhatIsPrintedIsThePreviewParagraphByParagraph)
{
    const std::vector<std::pair<const char *, std::function<void(LXPreviewTextview *)>>> cases = {
        {"a line break typed at the top",
         [](LXPreviewTextview *view) {
             view->moveCursor(QTextCursor::Start);
             QTest::keyClick(view, Qt::Key_Return);
             QTest::keyClicks(view, QStringLiteral("OK "));
         }},
        {"the first line deleted",
         [](LXPreviewTextview *view) {
             view->moveCursor(QTextCursor::Start);
             view->moveCursor(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
             QTest::keyClick(view, Qt::Key_Delete);
         }},
    };
    for (const auto &[what, edit] : cases) {
        SCOPED_TRACE(what);
        made = std::make_unique<WindowedDocument>(kExerciseText, &delegate);
        made->controller->change_view_mode(LXViewMode::Preview);
        LXPreviewTextview *view = preview()->view();
        view->setFocus();
        edit(view);
        ASSERT_TRUE(preview()->document()->begin().text().isEmpty());
        const std::unique_ptr<QTextDocument> printed =
            responder()->printable(LXPrintInfo::of(*made->document).page_layout());
        ASSERT_TRUE(printed);
        EXPECT_EQ(shown_preview::differences(shown_preview::read(*printed), shown_preview::read(*preview()->document()),
                                             QStringLiteral("print")),
                  QStringList());
    }
}

// What is printed is a copy of the preview that reads no file a picture of it names, whether or
// not the preview has laid that picture out (a named pipe here, which an open would wait on), and
// shows the pictures the preview carries.
TEST_F(ExportResponderTest, ThePrintedCopyReadsNoFile)
{
    const QString pipe = path("picture.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString carried = png_data_url(png(QSize(30, 20), qRgb(255, 0, 255)));
    platform::SealedTextDocument shown;
    QTextCursor cursor(&shown);
    cursor.insertText(QStringLiteral("Bild "));
    cursor.insertImage(pipe);
    cursor.insertImage(carried);
    struct Provider : LXExportResponder::PreviewProvider {
        QTextDocument *current_preview() override { return text; }
        bool preview_holds_changes() override { return true; }
        void end_pending_text_preview() override {}
        QTextDocument *text = nullptr;
    } provider;
    provider.text = &shown;
    QObject owner;
    responder()->set_preview_provider(&owner, &provider);
    PipeGuard watch({pipe}, std::chrono::seconds(0));
    const QPageLayout layout = LXPrintInfo::of(*made->document).page_layout();
    const std::unique_ptr<QTextDocument> printed = responder()->printable(layout);
    ASSERT_TRUE(printed);
    QString error;
    EXPECT_TRUE(LXExerciseExport::write_pdf(*printed, layout, QStringLiteral("Bild"), path("bild.pdf"), &error))
        << error.toStdString();
    EXPECT_EQ(printed->resource(QTextDocument::ImageResource, QUrl(pipe)).value<QPixmap>().size(),
              platform::SealedTextDocument::placeholder().size());
    EXPECT_EQ(printed->resource(QTextDocument::ImageResource, QUrl(carried)).value<QPixmap>().size(), QSize(30, 20));
    EXPECT_EQ(watch.opened(), 0) << "the named pipe was opened";
}

// After a change of the text (in the source mode) or of a setting (in the preview) the preview
// is outdated: what is printed or written is the exercise as it is now, without what was typed
// into the former preview, the view mode stays, and the preview shown next is the new one.
TEST_F(ExportResponderTest, AChangeOfTextOrSettingsLeavesTheFormerPreviewOut)
{
    REQUIRE_READER(pdftotext, "pdftotext");
    struct Case {
        const char *what;
        LXViewMode mode;
        std::function<void()> change;
        const char *shows;  // what the new preview has that the former one had not
    };
    const QList<Case> cases = {
        {"text typed in the source", LXViewMode::Source,
         [&] {
             QTextCursor end(made->controller->src_text_controller()->view()->document());
             end.movePosition(QTextCursor::End);
             end.insertText(QStringLiteral(" Nachtrag"));
         },
         "Nachtrag"},
        {"a setting changed", LXViewMode::Preview,
         [&] {
             made->document->text_processing_config()->set_value_for_key(QVariant(QStringLiteral("Neue Aufgabe")),
                                                                         QStringLiteral("task_text"));
         },
         "Neue Aufgabe"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        made->controller->change_view_mode(LXViewMode::Preview);
        LXPreviewTextview *view = preview()->view();
        view->moveCursor(QTextCursor::End);
        QTest::keyClicks(view, QStringLiteral(" Zugabe"));
        made->controller->change_view_mode(c.mode);
        c.change();
        QString error;
        ASSERT_TRUE(responder()->print_pdf(path("changed.pdf"), &error)) << error.toStdString();
        ASSERT_TRUE(responder()->write_rtf(path("changed.rtf"), &error)) << error.toStdString();
        const QString printed = run(*pdftotext, {path("changed.pdf"), QStringLiteral("-")});
        EXPECT_FALSE(printed.contains(QStringLiteral("Zugabe"))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QString::fromLatin1(c.shows))) << printed.toStdString();
        QFile rtf(path("changed.rtf"));
        ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
        EXPECT_FALSE(rtf.readAll().contains("Zugabe"));
        EXPECT_EQ(made->controller->current_view_mode(), c.mode);
        made->controller->change_view_mode(LXViewMode::Preview);
        EXPECT_FALSE(preview()->string().contains(QStringLiteral("Zugabe")));
        EXPECT_TRUE(preview()->string().contains(QString::fromLatin1(c.shows)));
        EXPECT_FALSE(preview()->holds_changes());
    }
}

// The Word file is made from the exercise: with changes in the preview the user hears that they
// will not be in it before choosing where it goes, and may stop there (nothing is asked or written
// then); without any (or after a change of the settings replaced them) nothing is asked.
TEST_F(ExportResponderTest, WordExportAsksBeforeItWritesWhenThePreviewHoldsChanges)
{
    struct Case {
        const char *what;
        std::function<void()> before;
        bool asked;
    };
    const auto type_into_preview = [&] {
        preview()->view()->moveCursor(QTextCursor::End);
        QTest::keyClicks(preview()->view(), QStringLiteral(" Zugabe"));
    };
    const QList<Case> cases = {
        {"unchanged preview", [] {}, false},
        {"typed into the preview", type_into_preview, true},
        {"a word made bold", [&] { preview()->view()->toggle_trait(LXPreviewTextview::BOLD_TRAIT); }, true},
        {"typed, then a setting changed",
         [&] {
             type_into_preview();
             made->document->text_processing_config()->set_value_for_key(QVariant(true),
                                                                         QStringLiteral("gap_number_gaps"));
         },
         false},
    };
    RecordingPreviewPanels questions;
    int number = 0;
    for (const bool export_anyway : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (export_anyway ? ", exported anyway" : ", stopped"));
            made->document->setString(kExerciseText + QString::number(++number));
            made->controller->change_view_mode(LXViewMode::Preview);
            made->controller->regenerate_preview();
            QTextCursor word = preview()->view()->document()->find(QStringLiteral("Hause"));
            preview()->view()->setTextCursor(word);
            c.before();
            questions.asked.clear();
            questions.export_anyway = export_anyway;
            panels.asked_extensions.clear();
            panels.save_path = path("exercise.docx");
            QFile::remove(panels.save_path);
            responder()->export_docx();
            EXPECT_TRUE(panels.errors.isEmpty()) << panels.errors.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(questions.asked, c.asked ? QStringList{"export"} : QStringList());
            const bool written = !c.asked || export_anyway;
            EXPECT_EQ(panels.asked_extensions, written ? QStringList{"docx"} : QStringList());
            EXPECT_EQ(QFileInfo::exists(panels.save_path), written);
            EXPECT_TRUE(panels.notices.isEmpty()) << "nothing is said after the file is written";
        }
    }
}

// Printing leaves the window in the mode it is in, whether the dialog is cancelled or prints:
// a window that never switched, one switched to the preview and back, one in the preview.
// Printed into a file through the real print dialog, the file written is the one the dialog asked
// about before replacing it: the name as typed, no extension added.
TEST_F(ExportResponderTest, PrintToFileAsksBeforeReplacingTheFileItWrites)
{
    LXPrintPanels *fake = LXPrintPanels::install(nullptr);
    for (const bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "replaced" : "kept");
        const QString victim = path("victim");
        {
            QFile file(victim);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        QString asked;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                asked = box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                return;
            }
            auto *dialog = qobject_cast<QPrintDialog *>(modal);
            if (!dialog)
                return;
            if (!asked.isEmpty())  // declined: the dialog stays open
                return dialog->reject();
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            ASSERT_NE(name, nullptr);
            name->setText(victim);
            for (auto *buttons : dialog->findChildren<QDialogButtonBox *>()) {
                for (QAbstractButton *button : buttons->buttons()) {
                    // Print, as a user gives it, once this watcher returned: Qt does not run a
                    // timer again while it runs, and the question's event loop needs it.
                    if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                        return QTimer::singleShot(0, button, &QAbstractButton::click);
                }
            }
        });
        watcher.start(20);
        responder()->printDocument();
        watcher.stop();
        EXPECT_TRUE(asked.contains(victim)) << asked.toStdString();
        QFile written(victim);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll().startsWith("%PDF-"), replace);
        EXPECT_EQ(files_in(folder.path()), QStringList{QStringLiteral("victim")});
    }
    LXPrintPanels::install(fake);
}

TEST_F(ExportResponderTest, PrintingNeverChangesTheViewMode)
{
    struct Case {
        const char *what;
        std::vector<LXViewMode> switches;
    };
    const QList<Case> cases = {
        {"never switched", {}},
        {"to the preview and back", {LXViewMode::Preview, LXViewMode::Source}},
        {"in the preview", {LXViewMode::Preview}},
    };
    for (const Case &c : cases) {
        for (const bool cancelled : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (cancelled ? ", cancelled" : ", printed"));
            WindowedDocument other(kExerciseText, &delegate);
            for (const LXViewMode mode : c.switches)
                other.controller->change_view_mode(mode);
            const LXViewMode mode = other.controller->current_view_mode();
            QWidget *shown = other.controller->scroll_view()->documentView();
            print_panels.pdf_path = cancelled ? QString() : path("mode.pdf");
            LXExportResponder::of(other.document.get())->printDocument();
            EXPECT_EQ(other.controller->current_view_mode(), mode);
            EXPECT_EQ(other.controller->scroll_view()->documentView(), shown);
        }
    }
}

TEST(DocumentPageLayout, StartsOnA4WithTheDocumentsMargins)
{
    LXKestroDocument document;
    LXPrintInfo &info = LXPrintInfo::of(document);
    EXPECT_EQ(&LXPrintInfo::of(document), &info) << "one print info per document";
    const QPageLayout layout = info.page_layout();
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(layout.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(layout.margins(QPageLayout::Point), QMarginsF(30, 50, 30, 50));  // left, top, right, bottom
    int changes = 0;
    QObject::connect(&info, &LXPrintInfo::page_layout_changed, [&] { ++changes; });
    info.set_page_layout(layout);
    EXPECT_EQ(changes, 0);
}

}  // namespace
