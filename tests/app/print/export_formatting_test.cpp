// What a teacher hands out, as the readers show it: the Word and RTF exports of an exercise with
// multiple-choice gaps, a hint, numbered gaps, a line break inside a paragraph and a key, rendered
// by LibreOffice and compared with the preview of the same exercise: its lines, its fonts (no
// symbol font for text), and, run by run, its weights, slants, colours, sizes, fonts and
// alignment. Then the same for every shipped template, whose first pages are written as pictures
// when KESTRO_SHOTS_DIR names a folder.

#include "../export/export_readers.hpp"
#include "../window/window_test_support.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/random_source.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "print/lx_export_responder.hpp"
#include "screenshot_folder.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace window_test;
using namespace export_readers;

namespace {

const QString kLetter = QStringLiteral("A letter home\n"
                                       "\n"
                                       "Dear Mum,\n"
                                       "we _[arrived/arrive/arriving]_ on _Monday [a day]_.\n"
                                       "The hotel is _near_ the sea.\n"
                                       "\n"
                                       "Love,\n"
                                       "Anna");

// How one character looks.
struct Look {
    bool bold = false;
    bool italic = false;
    QString colour;  // "#rrggbb", or "auto"
    double size = 0;
    QString font;
    bool operator==(const Look &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Look &look)
{
    return out << (look.bold ? "bold " : "") << (look.italic ? "italic " : "") << look.colour.toStdString() << ' '
               << look.size << "pt " << look.font.toStdString();
}

// A paragraph as a reader shows it: its alignment, its text and the look of every character.
struct ShownParagraph {
    QString alignment;  // "left", "center", "right", "both"
    QString text;
    QList<Look> looks;
};

QString alignment_name(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("both");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        return QStringLiteral("right");
    return QStringLiteral("left");
}

// What the preview shows: the characters' own formats with what its highlighter lays over them.
QList<ShownParagraph> preview_paragraphs(const QTextDocument &document)
{
    QList<ShownParagraph> paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        ShownParagraph shown{alignment_name(block.blockFormat().alignment()), block.text(), {}};
        const QList<QTextLayout::FormatRange> overlays =
            block.layout() ? block.layout()->formats() : QList<QTextLayout::FormatRange>();
        for (int i = 0; i < block.text().size(); ++i) {
            QTextCharFormat format;
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.position() <= block.position() + i &&
                    block.position() + i < fragment.position() + fragment.length())
                    format = fragment.charFormat();
            }
            for (const QTextLayout::FormatRange &range : overlays)
                if (range.start <= i && i < range.start + range.length)
                    format.merge(range.format);
            const QFont font = format.font().resolve(document.defaultFont());
            const bool coloured =
                format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush;
            shown.looks.append({font.bold(), font.italic(),
                                coloured ? format.foreground().color().name() : QStringLiteral("auto"),
                                font.pointSizeF(), font.family()});
        }
        paragraphs.append(shown);
    }
    return paragraphs;
}

// The paragraphs of a Word file as python-docx reads them, every run's properties resolved through
// its styles and the document's defaults.
const char *const kWordLooks = R"PY(
import json, sys, docx
from docx.oxml.ns import qn
d = docx.Document(sys.argv[1])
# Where a page ends is no character of a paragraph (python-docx reads every break as "\n"); a
# reader writes the break before the key as one.
for page_break in d.element.body.xpath('.//w:br[@w:type="page"]'):
    page_break.getparent().remove(page_break)
defaults = d.styles.element.find(qn("w:docDefaults"))
default_rpr = defaults.find(qn("w:rPrDefault") + "/" + qn("w:rPr")) if defaults is not None else None

def default(tag, attribute):
    element = default_rpr.find(qn(tag)) if default_rpr is not None else None
    return element.get(qn(attribute)) if element is not None else None

def styles(start):
    while start is not None:
        yield start
        start = start.base_style

def resolved(run, paragraph, get):
    for font in [run.font] + [s.font for s in styles(run.style)] + [s.font for s in styles(paragraph.style)]:
        value = get(font)
        if value is not None:
            return value
    return None

def alignment(paragraph):
    for element in [paragraph._p] + [s.element for s in styles(paragraph.style)]:
        found = element.xpath("./w:pPr/w:jc/@w:val")
        if found:
            return {"start": "left", "end": "right"}.get(found[0], found[0])
    return "left"

out = []
for p in d.paragraphs:
    runs = []
    for r in p.runs:
        if not r.text:
            continue
        colour = resolved(r, p, lambda f: f.color.rgb if f.color.type is not None else None)
        size = resolved(r, p, lambda f: f.size)
        runs.append({"text": r.text,
                     "bold": bool(resolved(r, p, lambda f: f.bold) or default("w:b", "w:val") not in (None, "0", "false")),
                     "italic": bool(resolved(r, p, lambda f: f.italic) or default("w:i", "w:val") not in (None, "0", "false")),
                     "colour": "#" + str(colour).lower() if colour is not None else "auto",
                     "size": size.pt if size is not None else int(default("w:sz", "w:val") or 20) / 2,
                     "font": resolved(r, p, lambda f: f.name) or default("w:rFonts", "w:ascii") or ""})
    out.append({"alignment": alignment(p), "runs": runs})
print(json.dumps(out))
)PY";

QList<ShownParagraph> word_paragraphs(const QString &python, const QString &docx)
{
    QList<ShownParagraph> paragraphs;
    for (const QJsonValue value : python_json(python, kWordLooks, {docx}).array()) {
        const QJsonObject paragraph = value.toObject();
        ShownParagraph shown{paragraph["alignment"].toString(), {}, {}};
        for (const QJsonValue run_value : paragraph["runs"].toArray()) {
            const QJsonObject run = run_value.toObject();
            const Look look{run["bold"].toBool(), run["italic"].toBool(), run["colour"].toString(),
                            run["size"].toDouble(), run["font"].toString()};
            const QString text = run["text"].toString();
            shown.text += text;
            for (qsizetype i = 0; i < text.size(); ++i)
                shown.looks.append(look);
        }
        paragraphs.append(shown);
    }
    return paragraphs;
}

// The preview's lines as a page shows them: each line of text, empty ones left out.
QStringList preview_lines(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (const QString &line : block.text().split(QChar(0x2028))) {
            const QString simple = with_plain_boxes(line).simplified();
            if (!simple.isEmpty())
                lines << simple;
        }
    }
    return lines;
}

// How many runs of a Word file hold a check box (or a symbol element) and nothing else, and how
// many hold one and text too.
const char *const kBoxRuns = R"PY(
import json, sys, docx
from docx.oxml.ns import qn
alone = mixed = 0
for p in docx.Document(sys.argv[1]).paragraphs:
    for r in p.runs:
        symbol = r._r.find(qn("w:sym")) is not None or any(c in r.text for c in "\u2610\u2b1c")
        rest = "".join(c for c in r.text if c not in "\u2610\u2b1c\ufe0e")
        alone += symbol and not rest
        mixed += symbol and bool(rest)
print(json.dumps({"alone": alone, "mixed": mixed}))
)PY";

class ExportFormatting : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        made = std::make_unique<WindowedDocument>(kLetter, &delegate_scope.delegate);
        LXTextProcessingConfig *config = made->document->text_processing_config();
        config->set_value_for_key(QVariant(qint64(LXTextProcessor::HINT_BEHIND_GAPS)),
                                  QStringLiteral("hint_show_mode"));
        config->set_value_for_key(QVariant(true), QStringLiteral("gap_number_gaps"));
        config->set_value_for_key(QVariant(true), QStringLiteral("include_key"));
        // Lines short enough for the Word template's wider font not to wrap them.
        config->set_value_for_key(QVariant(false), QStringLiteral("gap_show_credits"));
    }
    void TearDown() override { made.reset(); }

    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
    LXExportResponder *responder() const { return LXExportResponder::install(made->document.get()); }
    // The preview of the draw the exports were made with.
    const QTextDocument &preview(quint32 seed) const
    {
        platform::RandomSource::shared().seed(seed);
        made->controller->regenerate_preview();
        return *made->controller->preview_text_controller()->document();
    }

    DelegateScope delegate_scope;
    MainMenuScope menu_scope;
    QTemporaryDir folder;
    std::unique_ptr<WindowedDocument> made;
};

TEST_F(ExportFormatting, WordAndRtfShowThePreviewsLinesInTextFonts)
{
    REQUIRE_READER(soffice, "soffice");
    REQUIRE_READER(pdftotext, "pdftotext");
    REQUIRE_READER(pdffonts, "pdffonts");
    REQUIRE_PYTHON_MODULE(python, "docx");
    QString error;
    platform::RandomSource::shared().seed(5);
    ASSERT_TRUE(responder()->write_docx(path("word.docx"), &error)) << error.toStdString();
    platform::RandomSource::shared().seed(5);
    ASSERT_TRUE(responder()->write_rtf(path("rich.rtf"), &error)) << error.toStdString();
    const QStringList lines = preview_lines(preview(5));
    ASSERT_TRUE(lines.contains(QStringLiteral("Dear Mum,"))) << lines.join(u'|').toStdString();  // a line of its own
    ASSERT_TRUE(lines.join(u' ').contains(QChar(0x2610))) << lines.join(u'|').toStdString();     // check boxes

    const QJsonObject runs = python_json(*python, kBoxRuns, {path("word.docx")}).object();
    EXPECT_EQ(runs["mixed"].toInt(), 0) << "runs with a check box and text";
    EXPECT_EQ(runs["alone"].toInt(), 5) << "three boxes in the text, two in the key";

    const QStringList pdfs =
        LibreOffice(*soffice).convert({path("word.docx"), path("rich.rtf")}, QStringLiteral("pdf"), path("pdf"));
    for (const QString &pdf : pdfs) {
        const QStringList fonts = pdf_fonts(*pdffonts, pdf);
        EXPECT_FALSE(fonts.isEmpty()) << pdf.toStdString();
        for (const QString &font : fonts)
            EXPECT_FALSE(is_symbol_font(font)) << font.toStdString() << " in " << pdf.toStdString();
        EXPECT_EQ(pdf_lines(*pdftotext, pdf).join(u'\n').toStdString(), lines.join(u'\n').toStdString())
            << pdf.toStdString();
    }
}

TEST_F(ExportFormatting, RtfKeepsThePreviewsLookRunByRun)
{
    REQUIRE_READER(soffice, "soffice");
    REQUIRE_PYTHON_MODULE(python, "docx");
    for (const LXViewMode mode : {LXViewMode::Source, LXViewMode::Preview}) {
        made->controller->change_view_mode(mode);
        QString error;
        platform::RandomSource::shared().seed(9);
        ASSERT_TRUE(responder()->write_rtf(path("rich.rtf"), &error)) << error.toStdString();
        const QList<ShownParagraph> expected = preview_paragraphs(preview(9));
        // A plain paragraph straight after the bold task line, bold and coloured answers in the key.
        ASSERT_GT(expected.size(), 4);
        ASSERT_TRUE(expected[0].looks.value(0).bold);
        ASSERT_FALSE(expected[2].looks.value(0).bold);

        const QString word = LibreOffice(*soffice).convert(path("rich.rtf"), QStringLiteral("docx:MS Word 2007 XML"),
                                                           path(mode == LXViewMode::Source ? "source" : "shown"));
        const QList<ShownParagraph> shown = word_paragraphs(*python, word);
        ASSERT_EQ(shown.size(), expected.size()) << "view mode " << view_mode_tag(mode);
        for (qsizetype p = 0; p < expected.size(); ++p) {
            EXPECT_EQ(shown[p].alignment, expected[p].alignment) << "paragraph " << p;
            ASSERT_EQ(shown[p].text, expected[p].text) << "paragraph " << p;
            for (qsizetype c = 0; c < expected[p].looks.size(); ++c) {
                EXPECT_EQ(shown[p].looks[c], expected[p].looks[c])
                    << "paragraph " << p << " at " << c << " \"" << expected[p].text.mid(c, 12).toStdString() << "\"";
                if (shown[p].looks[c] != expected[p].looks[c])
                    break;  // one report per paragraph
            }
        }
    }
}

// A template's document in its window, as the program opens it.
struct TemplateDocument {
    TemplateDocument(const QString &package, FakeDelegate &delegate) : document(std::make_unique<LXKestroDocument>())
    {
        document->readFromURL(package, LXKestroDocument::DOCUMENT_TYPE);
        auto made = LXKestroWindowController::create_window_controller();
        controller = made.get();
        document->addWindowController(std::move(made));
        delegate.set_current_window_controller(controller);
        controller->showWindow();
    }
    ~TemplateDocument()
    {
        document->close();
        document.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<LXKestroDocument> document;
    LXKestroWindowController *controller = nullptr;
};

// The characters of a text as pdftotext finds them on pages laid out in different widths and
// fonts: ligatures as their letters, and without white space and dashes, which it puts in or
// leaves out by the glyphs' distances (a dash at a line's end it drops).
QString letters(const QString &text)
{
    return with_plain_boxes(text.normalized(QString::NormalizationForm_KC))
        .remove(QRegularExpression(QStringLiteral("[\\s-]")));
}

// Empty paragraphs at the end show nothing, and an RTF reader drops the last one.
QList<ShownParagraph> without_trailing_empty(QList<ShownParagraph> paragraphs)
{
    while (!paragraphs.isEmpty() && paragraphs.back().text.isEmpty())
        paragraphs.removeLast();
    return paragraphs;
}

QString texts(const QList<ShownParagraph> &paragraphs)
{
    QStringList texts;
    for (const ShownParagraph &paragraph : paragraphs)
        texts << paragraph.text;
    return texts.join(u'|');
}

// Every shipped template, exported as the menu commands export it: Word, RTF and the printout,
// each with the same draw. LibreOffice renders the Word and RTF files; every page has the
// printout's words in text fonts, and the RTF has the preview's look run by run.
TEST(TemplateExports, ReadWithThePreviewsWordsAndLook)
{
    REQUIRE_READER(soffice, "soffice");
    REQUIRE_READER(pdftotext, "pdftotext");
    REQUIRE_READER(pdffonts, "pdffonts");
    REQUIRE_READER(pdftoppm, "pdftoppm");
    REQUIRE_PYTHON_MODULE(python, "docx");
    DelegateScope delegate_scope;
    MainMenuScope menu_scope;
    QTemporaryDir folder;
    const QString pictures = screenshotFolder();

    const QDir templates(platform::Bundle::main().resourcePath() + QStringLiteral("/templates"));
    const QStringList names = templates.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_EQ(names.size(), 6) << templates.path().toStdString();
    QStringList exported;
    QHash<QString, QList<ShownParagraph>> previews;
    for (const QString &name : names) {
        TemplateDocument made(templates.filePath(name + QStringLiteral("/template.kestro")), delegate_scope.delegate);
        LXExportResponder *responder = LXExportResponder::install(made.document.get());
        QString error;
        platform::RandomSource::shared().seed(17);
        ASSERT_TRUE(responder->write_docx(folder.filePath(name + QStringLiteral("-word.docx")), &error))
            << error.toStdString();
        platform::RandomSource::shared().seed(17);
        ASSERT_TRUE(responder->write_rtf(folder.filePath(name + QStringLiteral("-rtf.rtf")), &error))
            << error.toStdString();
        platform::RandomSource::shared().seed(17);
        ASSERT_TRUE(responder->print_pdf(folder.filePath(name + QStringLiteral("-print.pdf")), &error))
            << error.toStdString();
        exported << folder.filePath(name + QStringLiteral("-word.docx"))
                 << folder.filePath(name + QStringLiteral("-rtf.rtf"));
        made.controller->regenerate_preview();
        previews[name] =
            without_trailing_empty(preview_paragraphs(*made.controller->preview_text_controller()->document()));
    }
    const LibreOffice office(*soffice);
    office.convert(exported, QStringLiteral("pdf"), folder.path());
    for (const QString &name : names) {
        const QString printout = folder.filePath(name + QStringLiteral("-print.pdf"));
        const QString printed =
            letters(run(*pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), printout, QStringLiteral("-")}));
        ASSERT_GT(printed.size(), 400) << name.toStdString();
        for (const QString &kind : {QStringLiteral("word"), QStringLiteral("rtf"), QStringLiteral("print")}) {
            const QString pdf = folder.filePath(name + u'-' + kind + QStringLiteral(".pdf"));
            if (!pictures.isEmpty())
                page_one_picture(*pdftoppm, pdf, pictures + QStringLiteral("/export-") + name + u'-' + kind);
            for (const QString &font : pdf_fonts(*pdffonts, pdf))
                EXPECT_FALSE(is_symbol_font(font)) << font.toStdString() << " in " << pdf.toStdString();
            const QString text =
                run(*pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
            EXPECT_EQ(letters(text).toStdString(), printed.toStdString()) << pdf.toStdString();
        }
    }

    QStringList rtfs;
    for (const QString &name : names)
        rtfs << folder.filePath(name + QStringLiteral("-rtf.rtf"));
    const QStringList words_files =
        office.convert(rtfs, QStringLiteral("docx:MS Word 2007 XML"), folder.filePath(QStringLiteral("look")));
    for (qsizetype t = 0; t < names.size(); ++t) {
        const QList<ShownParagraph> &expected = previews[names[t]];
        const QList<ShownParagraph> shown = without_trailing_empty(word_paragraphs(*python, words_files[t]));
        ASSERT_EQ(texts(shown).toStdString(), texts(expected).toStdString()) << names[t].toStdString();
        for (qsizetype p = 0; p < expected.size(); ++p) {
            EXPECT_EQ(shown[p].alignment, expected[p].alignment) << names[t].toStdString() << " paragraph " << p;
            ASSERT_EQ(shown[p].text, expected[p].text) << names[t].toStdString() << " paragraph " << p;
            const auto differs =
                std::mismatch(expected[p].looks.begin(), expected[p].looks.end(), shown[p].looks.begin());
            EXPECT_EQ(differs.first, expected[p].looks.end())
                << names[t].toStdString() << " paragraph " << p << " at " << (differs.first - expected[p].looks.begin())
                << ": " << *differs.first << " shown as " << *differs.second;
        }
    }
}

}  // namespace
