/*
 * Builds small QTextDocuments, turns them into RTF and compares the bytes with what Qt holds or
 * lays out. The text tests search for exact control words, so fonts and sizes are set explicitly
 * wherever a number is expected. The picture test decodes the written images again, and the list
 * and indent tests take their expected values from Qt's own lists and layout. Small helpers make a
 * document, cut off the RTF header, count braces and extract pictures. Each test makes its own
 * documents, so no test relies on another having run.
 */
#include "platform/rich_text/rtf_lists.hpp"
#include "platform/rich_text/rtf_writer.hpp"
#include "platform/rich_text/sealed_text_document.hpp"

#include "unprivileged_scope.hpp"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <QSyntaxHighlighter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

using platform::text::rtfFromDocument;
using platform::text::writeRtfFile;

namespace {

// The document has no parent, so the caller owns it; the tests put it into a unique_ptr at once.
// The fixed 12 point font is why unformatted runs read \fs24, as RTF counts font sizes in half
// points.
QTextDocument *plainDocument(const QString &text)
{
    auto *document = new QTextDocument;
    document->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    document->setPlainText(text);
    return document;
}

// Starts at the first \pard, so the font and colour tables ahead of it cannot satisfy a search
// meant for the text.
QString body(const QTextDocument &document)
{
    const QString rtf = QString::fromLatin1(rtfFromDocument(document));
    return rtf.mid(rtf.indexOf(QStringLiteral("\\pard")));
}

// Braces balance and never close more than they opened: a reader would stop at the first excess.
bool balanced(const QByteArray &rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        // The final sum alone would accept "}{", which ends at 0 but closes a group before opening
        // one.
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

TEST(RtfWriter, EscapesEveryCharacterOutsideAsciiAndRtfsOwnMarks)
{
    // The written form is only the run's text, without the control words in front of it or the
    // closing brace.
    struct Case {
        QString text;
        QString written;
    };
    const QList<Case> cases = {
        {QStringLiteral("plain text"), QStringLiteral("plain text")},
        {QStringLiteral("a\\b{c}d"), QStringLiteral("a\\\\b\\{c\\}d")},
        {QStringLiteral("Größe"), QStringLiteral("Gr\\u246?\\u223?e")},
        {QStringLiteral("\u2B1C\uFE0E go"), QStringLiteral("\\u11036?\\u-498? go")},
        {QStringLiteral("\u2713"), QStringLiteral("\\u10003?")},
        // Beyond the BMP: the surrogate pair, each unit a signed 16-bit number.
        {QString::fromUtf8("x\xF0\x9F\x98\x80y"), QStringLiteral("x\\u-10179?\\u-8704?y")},
        {QStringLiteral("a\tb"), QStringLiteral("a\\tab b")},
        {QStringLiteral("a\u2028b"), QStringLiteral("a\\line b")},
        {QStringLiteral("a\u00A0b"), QStringLiteral("a\\~b")},
        // Dropped: control characters, the object replacement character, unpaired surrogates.
        {QStringLiteral("a\u0001\u001Fb\uFFFCc"), QStringLiteral("abc")},
        {QString(QChar(0xD83D)) + QStringLiteral("a") + QChar(0xDE00), QStringLiteral("a")},
    };
    for (const Case &c : cases) {
        std::unique_ptr<QTextDocument> document(plainDocument(c.text));
        const QString written = body(*document);
        // The space ends the run's last control word and the brace closes the run, so the match
        // covers the whole text of the run. A dropped character that left a trace, or one written
        // twice, would break it.
        EXPECT_TRUE(written.contains(QLatin1Char(' ') + c.written + QLatin1Char('}')))
            << c.text.toStdString() << " -> " << written.toStdString();
    }
}

TEST(RtfWriter, ParagraphsAndRunsKeepTheirFormats)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    QTextCursor cursor(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLeftMargin(24);
    centred.setRightMargin(12);
    // A negative first-line indent checks that the sign survives; the search below is for \fi- and
    // not just \fi.
    centred.setTextIndent(-6);
    centred.setTopMargin(3);
    centred.setBottomMargin(9);
    // With \slmult1 a single line counts as 240, so 160 percent becomes 240 * 1.6 = 384.
    centred.setLineHeight(160, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(centred);
    QTextCharFormat run;
    run.setFontFamilies({QStringLiteral("Liberation Serif")});
    run.setFontPointSize(11);
    run.setFontWeight(QFont::Bold);
    run.setFontItalic(true);
    run.setFontUnderline(true);
    run.setForeground(QColor(200, 20, 30));
    run.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    run.setFontLetterSpacing(2);
    cursor.insertText(QStringLiteral("styled"), run);
    // An empty format sets no font or size, so this run must fall back on the document's default
    // font and must not inherit from the styled run before it.
    cursor.insertText(QStringLiteral(" plain"), QTextCharFormat());
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    justified.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(justified);
    QTextCharFormat green;
    green.setForeground(QColor(0, 128, 0));
    cursor.insertText(QStringLiteral("next"), green);

    const QByteArray rtf = rtfFromDocument(document);
    const QString text = QString::fromLatin1(rtf);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(balanced(rtf));
    // The default font is f0, the run's family f1; the colours in order of first use.
    EXPECT_TRUE(
        text.contains(QStringLiteral("{\\f0\\fnil\\fcharset0 DejaVu Sans;}{\\f1\\fnil\\fcharset0 Liberation Serif;}")));
    // The empty entry before the first semicolon is colour 0, the reader's automatic colour. Red
    // is therefore \cf1 and green \cf2.
    EXPECT_TRUE(text.contains(QStringLiteral("{\\colortbl;\\red200\\green20\\blue30;\\red0\\green128\\blue0;}")));

    // The newline in the pattern keeps it from matching \pard, which also starts with \par.
    const qsizetype second = text.indexOf(QStringLiteral("\\par\n"));
    // Without a match the index is -1, and left(-1) would return the whole text, so the checks on
    // the first paragraph could pass on the second one's words.
    ASSERT_GT(second, 0);
    const QString first_paragraph = text.left(second);
    for (const char *control : {"\\qc", "\\sl384\\slmult1"})
        EXPECT_TRUE(first_paragraph.contains(QLatin1String(control))) << control;
    // Lengths are pixels of the layout, written in twips: only their presence and sign are fixed here.
    for (const char *control : {"\\li", "\\ri", "\\fi-", "\\sb", "\\sa"})
        EXPECT_TRUE(first_paragraph.contains(QLatin1String(control))) << control;
    // The pattern stops before the number after \expndtw because letter spacing is a length in
    // pixels, whose value in twips depends on the resolution.
    const qsizetype styled = first_paragraph.indexOf(QStringLiteral("{\\plain\\f1\\fs22\\b\\i\\ul\\cf1\\expndtw"));
    ASSERT_GE(styled, 0) << first_paragraph.toStdString();
    EXPECT_GT(first_paragraph.indexOf(QStringLiteral(" styled}"), styled), styled);
    // Of the two spaces, the first ends the control word \fs24 and the second belongs to the text
    // " plain".
    EXPECT_TRUE(first_paragraph.contains(QStringLiteral("{\\plain\\f0\\fs24  plain}")));
    const QString second_paragraph = text.mid(second);
    EXPECT_TRUE(second_paragraph.contains(QStringLiteral("\\pard\\pagebb\\qj")));
    EXPECT_TRUE(second_paragraph.contains(QStringLiteral("{\\plain\\f0\\fs24\\cf2 next}")));
}

// A highlighter's formats live in the block layouts, not in the characters: they are written too.
class WordHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override
    {
        QTextCharFormat format;
        format.setForeground(QColor(0, 0, 255));
        format.setFontWeight(QFont::Bold);
        // Only the first "gap" in a block is formatted. In "a gap here" it starts at 2, so
        // characters 2 to 4 get the format; a block without the word gives -1 and stays as it is.
        const qsizetype at = text.indexOf(QStringLiteral("gap"));
        if (at >= 0)
            setFormat(int(at), 3, format);
    }
};

TEST(RtfWriter, HighlighterFormatsCountLikeTheCharactersOwn)
{
    std::unique_ptr<QTextDocument> document(plainDocument(QStringLiteral("a gap here")));
    // Declared after the document, so it is destroyed first and removes itself from its parent
    // before the document deletes its children.
    WordHighlighter highlighter(document.get());
    // Runs the highlighting now; the pass that the constructor queues would wait for an event
    // loop, which this test does not run.
    highlighter.rehighlight();
    const QString written = body(*document);
    // The block is a single run in the document, so the writer has to split it at both ends of the
    // highlighted range.
    EXPECT_TRUE(written.contains(
        QStringLiteral("{\\plain\\f0\\fs24 a }{\\plain\\f0\\fs24\\b\\cf1 gap}{\\plain\\f0\\fs24  here}")))
        << written.toStdString();
}

// A paragraph's own character format is the one the text before it ended in (a bold task line
// before plain text): it must neither reach the runs nor stand in the paragraph's header, where a
// reader takes it for the paragraph's text.
TEST(RtfWriter, NothingCarriesOverFromTheParagraphBefore)
{
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontItalic(true);
    bold.setFontUnderline(true);
    bold.setForeground(QColor(200, 20, 30));
    bold.setFontPointSize(14);
    QTextCharFormat plain;
    plain.setFontPointSize(11);
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    QTextCursor cursor(&document);
    // The two line breaks make three blocks. The second and third are created while bold is the
    // current format, so they take it as their own character format, and inserting the plain text
    // later does not change that.
    cursor.insertText(QStringLiteral("Task\n\n"), bold);
    cursor.insertText(QStringLiteral("text"), plain);
    ASSERT_EQ(document.lastBlock().charFormat().fontWeight(), QFont::Bold);  // the block's own format

    // The same three paragraphs made by hand, with bold again as the own format of the second and
    // third, so that both ways into the writer meet the same checks.
    platform::text::RtfText text;
    text.default_font = document.defaultFont();
    text.paragraphs = {
        {{}, {}, {{QStringLiteral("Task"), bold}}}, {{}, bold, {}}, {{}, bold, {{QStringLiteral("text"), plain}}}};
    for (const QByteArray &rtf : {rtfFromDocument(document), platform::text::rtfFromText(text)}) {
        const QList<QByteArray> paragraphs = rtf.split('\n');
        // The RTF ends in a newline, so the last piece of the split is empty. The last paragraph
        // is therefore at size - 2 and the empty one before it at size - 3.
        const QByteArray &last = paragraphs[paragraphs.size() - 2];
        ASSERT_TRUE(last.startsWith("\\pard")) << rtf.toStdString();
        // Everything between \pard and the first brace applies to the paragraph itself; the runs
        // start at that brace.
        const QByteArray header = last.left(last.indexOf('{'));
        // These are substring checks, so "\\b" also rules out longer control words that begin with
        // it. \fs28 is the bold format's 14 points in half points.
        for (const char *carried : {"\\b", "\\i", "\\ul", "\\cf", "\\fs28"})
            EXPECT_FALSE(header.contains(carried)) << carried << " in " << header.toStdString();
        // The run's size is followed directly by its text, which leaves no place for bold, italic,
        // underline or a colour. The first brace closes the run, the second the document.
        EXPECT_TRUE(last.endsWith("{\\plain\\f0\\fs22 text}}")) << last.toStdString();
        // The empty paragraph between keeps the height of the text before it.
        EXPECT_TRUE(paragraphs[paragraphs.size() - 3].contains("\\plain\\f0\\fs28\\b\\i\\ul\\cf1 "))
            << rtf.toStdString();
    }
}

// A twip is a twentieth of a point, so margins of 30 and 50 points become 600 and 1000. The paper
// size has to come from A4's 210 by 297 mm: whole points, 595 by 842, would give 11900 by 16840.
TEST(RtfWriter, PageLayoutGoesIntoTheHeader)
{
    std::unique_ptr<QTextDocument> document(plainDocument(QStringLiteral("x")));
    platform::text::RtfOptions options;
    options.page_layout =
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(30, 50, 30, 50), QPageLayout::Point);
    const QString rtf = QString::fromLatin1(rtfFromDocument(*document, options));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\paperw11906\\paperh16838\\margl600\\margr600\\margt1000\\margb1000")))
        << rtf.toStdString();
}

// Laying out a long document takes long (with extreme indents, very long); the writer needs no
// layout, only the resolution of one the document already has.
TEST(RtfWriter, WritingDoesNotLayTheDocumentOut)
{
    std::unique_ptr<QTextDocument> document(plainDocument(QStringLiteral("never laid out")));
    QTextCursor cursor(document.get());
    QTextBlockFormat wide;
    wide.setLeftMargin(1e9);
    cursor.setBlockFormat(wide);
    EXPECT_TRUE(balanced(rtfFromDocument(*document)));
    // Qt creates the layout as a child of the document when it is first asked for. The test looks
    // for the child because calling documentLayout() would itself create one.
    EXPECT_EQ(document->findChild<QAbstractTextDocumentLayout *>(), nullptr);
}

TEST(RtfWriter, EmptyDocumentIsOneEmptyParagraph)
{
    QTextDocument document;
    const QByteArray rtf = rtfFromDocument(document);
    EXPECT_TRUE(balanced(rtf));
    EXPECT_EQ(rtf.count("\\pard"), 1);
    // \par stands between paragraphs and not after each, so a single paragraph has none.
    EXPECT_EQ(rtf.count("\\par\n"), 0);
}

TEST(RtfWriter, FailedWriteSaysWhyAndLeavesTheOldFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("old.rtf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    std::unique_ptr<QTextDocument> document(plainDocument(QStringLiteral("new")));
    // Takes away the right to create or rename entries in the folder. Others may still read and
    // enter it, which a temporary folder does not allow by default, so a process under another
    // user can reach the path.
    ASSERT_TRUE(
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    {
        // The refusals below need a process that is bound by permission bits, which root is not.
        UnprivilegedScope unprivileged;
        QString error;
        EXPECT_FALSE(writeRtfFile(*document, path, &error));
        EXPECT_FALSE(error.isEmpty());
        // Into a folder that does not exist either.
        QString missing;
        EXPECT_FALSE(writeRtfFile(*document, folder.filePath(QStringLiteral("no/such.rtf")), &missing));
        EXPECT_FALSE(missing.isEmpty());
    }
    // Write permission has to come back for the successful write below and for the temporary
    // folder's removal.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Hidden files are listed too, so a temporary file left by the failed write would show up even
    // if its name began with a dot.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.rtf")});
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));

    // A writable folder: the whole file replaces the old one.
    ASSERT_TRUE(writeRtfFile(*document, path));
    // Opened again by name, because a handle from before the write can still refer to the replaced
    // file, and its position is at the end after readAll.
    old.close();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), rtfFromDocument(*document));
}

// A plain QTextDocument reads the file a picture names once it is asked for the picture.
class WatchedDocument : public QTextDocument {
public:
    // Counts the requests that reach loadResource; the picture test expects it to stay 0 while the
    // RTF is written.
    int asked = 0;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        // The request is counted and then passed on, so the document still behaves like a plain
        // QTextDocument.
        ++asked;
        return QTextDocument::loadResource(type, name);
    }
};

// PNG is lossless, so the pixels read back can be compared exactly with the source image.
QByteArray png(const QImage &image)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    image.save(&bytes, "PNG");
    return bytes.data();
}

// The pictures of the RTF, decoded.
QList<QImage> writtenPictures(const QByteArray &rtf)
{
    QList<QImage> pictures;
    // Matches the picture's control words up to the end of their line, then lines of lowercase hex
    // up to the closing brace. Data that does not decode gives a null image, which still counts as
    // a picture but fails the pixel comparison.
    static const QRegularExpression pict(QStringLiteral("\\{\\\\pict\\\\pngblip[^\\n]*\\n([0-9a-f\\n]*)\\}"));
    for (const QRegularExpressionMatch &match : pict.globalMatch(QString::fromLatin1(rtf)))
        pictures << QImage::fromData(QByteArray::fromHex(match.captured(1).remove(u'\n').toLatin1()));
    return pictures;
}

// What a picture's name shows: the pixels the document decoded, but only a sealed document is
// asked; any other, whatever the name, shows the placeholder and is asked nothing.
TEST(RtfWriter, PicturesAreThoseTheDocumentDecodedAndNoFileIsRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage green(30, 10, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString file = folder.filePath(QStringLiteral("green.png"));
    ASSERT_TRUE(green.save(file));
    // Colour and size both differ from the green image, so a picture taken from the wrong source
    // cannot pass.
    QImage red(20, 12, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString inline_red = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(red).toBase64());

    struct Case {
        bool sealed;
        QString name;
        QImage shown;
    };
    const QImage placeholder = platform::SealedTextDocument::placeholder();
    // Only inline data in a sealed document shows its own pixels. The file exists and is readable,
    // so a placeholder for its path or URL shows that the file was not used.
    const QList<Case> cases = {
        {true, inline_red, red},
        {true, file, placeholder},
        {true, QUrl::fromLocalFile(file).toString(), placeholder},
        {false, inline_red, placeholder},
        {false, file, placeholder},
        {false, QUrl::fromLocalFile(file).toString(), placeholder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.left(60).toStdString() + (c.sealed ? " sealed" : " plain"));
        std::unique_ptr<QTextDocument> document;
        if (c.sealed)
            document = std::make_unique<platform::SealedTextDocument>();
        else
            document = std::make_unique<WatchedDocument>();
        QTextImageFormat picture;
        picture.setName(c.name);
        // The same name is inserted twice to check that a repeated picture is written out again
        // each time, hence the expected count of two.
        QTextCursor(document.get()).insertImage(picture);
        QTextCursor(document.get()).insertImage(picture);
        const QList<QImage> written = writtenPictures(rtfFromDocument(*document));
        ASSERT_EQ(written.size(), 2);
        // Images of different formats do not compare equal, and a decoded PNG need not have the
        // format of its source, so both sides are converted first.
        for (const QImage &image : written)
            EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), c.shown.convertToFormat(QImage::Format_RGB32));
        // The cast holds because the branch above creates a WatchedDocument exactly when the case
        // is not sealed.
        if (!c.sealed)
            EXPECT_EQ(static_cast<WatchedDocument *>(document.get())->asked, 0);
    }
}

// The text of a list's markers (for readers without lists) is the one Qt shows.
TEST(RtfWriter, ListMarkersReadAsQtShowsThem)
{
    for (const QTextListFormat::Style style :
         {QTextListFormat::ListDecimal, QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha,
          QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman}) {
        for (const auto &[prefix, suffix] : {std::pair<QString, QString>{QString(), QStringLiteral(".")},
                                             std::pair<QString, QString>{QStringLiteral("("), QStringLiteral(")")}}) {
            QTextDocument document;
            QTextCursor cursor(&document);
            QTextListFormat format;
            format.setStyle(style);
            format.setNumberPrefix(prefix);
            format.setNumberSuffix(suffix);
            QTextList *list = cursor.createList(format);
            // createList already made the current block the first item, so 59 more blocks give 60.
            // That takes the letters past z, where item 27 reads "aa", and the Roman numerals up
            // to lx.
            for (int item = 1; item < 60; ++item)
                cursor.insertBlock();
            ASSERT_EQ(list->count(), 60);
            // Qt counts list items from 0 while the marker function takes the number shown, hence
            // item + 1.
            for (int item = 0; item < list->count(); ++item)
                ASSERT_EQ(platform::text::rtf::Lists::marker(style, item + 1, prefix, suffix),
                          list->itemText(list->item(item)))
                    << "style " << style << " item " << item + 1;
        }
    }
}

// A paragraph's indent and a list item's stand where Qt lays their text out, on the screen and on
// a device of another resolution (the preview's), which Qt scales indents to.
TEST(RtfWriter, IndentsStandWhereTheLayoutPutsTheText)
{
    // Declared outside the loop so that it outlives the document whose layout points to it.
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(2835);  // 72 dpi
    device.setDotsPerMeterY(2835);
    for (const bool on_device : {false, true}) {
        QTextDocument document;
        // Set before the text is inserted and laid out, so that the positions read below are in
        // this device's pixels.
        if (on_device)
            document.documentLayout()->setPaintDevice(&device);
        QTextCursor cursor(&document);
        QTextBlockFormat indented;
        indented.setIndent(2);
        cursor.setBlockFormat(indented);
        cursor.insertText(QStringLiteral("indented"));
        for (const int depth : {1, 2, 3}) {
            QTextListFormat format;
            format.setIndent(depth);
            // The fresh block format drops the indent of 2 and the membership in the previous
            // list, so only the new list's depth decides where the item stands.
            cursor.insertBlock(QTextBlockFormat());
            cursor.createList(format);
            cursor.insertText(QStringLiteral("item"));
        }
        document.setTextWidth(500);
        // Asking for the size makes Qt finish the layout; without it the blocks could have no
        // lines to measure.
        document.size();  // laid out
        const qreal dpi = on_device ? device.logicalDpiX() : QGuiApplication::primaryScreen()->logicalDotsPerInchX();
        const QList<QByteArray> paragraphs = rtfFromDocument(document).split('\n');
        QTextBlock block = document.begin();
        // Blocks and paragraphs advance together: header lines are skipped, and each line that
        // starts with \pard belongs to the next block.
        for (const QByteArray &paragraph : paragraphs) {
            if (!paragraph.startsWith("\\pard"))
                continue;
            ASSERT_TRUE(block.isValid());
            ASSERT_GT(block.layout()->lineCount(), 0);
            const qreal x = block.layout()->lineAt(0).x();
            const QRegularExpressionMatch li =
                QRegularExpression(QStringLiteral("\\\\li(-?[0-9]+)")).match(QString::fromLatin1(paragraph));
            ASSERT_TRUE(li.hasMatch()) << paragraph.toStdString();
            // Converts layout pixels to twips: x = 80 at 96 dpi is 80 * 72 / 96 * 20 = 1200, and x
            // = 60 at 72 dpi is 1200 as well. One twip of tolerance covers the rounding to whole
            // numbers.
            EXPECT_NEAR(li.captured(1).toInt(), x * 72.0 / dpi * 20.0, 1.0)
                << (on_device ? "on the device: " : "on the screen: ") << paragraph.toStdString();
            block = block.next();
        }
        // A block left over here would mean that the RTF has fewer paragraphs than the document.
        EXPECT_FALSE(block.isValid());
    }
}

}  // namespace
