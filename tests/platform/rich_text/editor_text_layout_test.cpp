// The editor's layout against QTextDocument's own: the same text in two documents, one laid out
// by each, must come out with the same lines in the same places, answer hit tests alike and paint
// the same pixels, however it was edited and however much of it was asked for in between.

#include "platform/rich_text/editor_text_layout.hpp"

#include "platform/foundation/invariants.hpp"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

using platform::EditorTextLayout;

namespace platform {

// Plants faults in the layout's state, past the bookkeeping that keeps it whole.
class EditorTextLayoutProbe {
public:
    static void addToTotal(EditorTextLayout &layout, long long by) { layout.total_ += by; }
    static void addToPrefixSum(EditorTextLayout &layout, std::size_t index, long long by)
    {
        layout.regionTop(index);
        layout.prefix_[index] += by;
    }
    static void unlay(EditorTextLayout &layout, std::size_t index) { layout.paragraphs_[index].laid_out = false; }
    static void widen(EditorTextLayout &layout, std::size_t index, long long by)
    {
        layout.paragraphs_[index].width += by;
    }
    // One paragraph more than the document has blocks, not yet laid out.
    static void addParagraph(EditorTextLayout &layout)
    {
        layout.paragraphs_.emplace_back();
        layout.prefix_.push_back(layout.prefix_.back());
    }
};

}  // namespace platform

namespace {

using platform::EditorTextLayoutProbe;

const QString kParagraphs[] = {
    QStringLiteral("Der Lehrer schreibt einen kurzen Text über die Straße und das Wetter im Frühling, "
                   "die Schüler lesen ihn zweimal und füllen dann die Lücken aus."),
    QString(),
    QStringLiteral("שלום עולם, זהו משפט בעברית שנכתב מימין לשמאל ועוטף את השורה."),
    QStringLiteral("Tab\tbetween\twords and a line\u2028separator inside"),
    QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitänsmützenabzeichenherstellungsbetrieb"),
    QStringLiteral("short"),
};

// Every paragraph format the editor's layout follows.
QTextBlockFormat formatNumber(int n)
{
    QTextBlockFormat format;
    format.setLineHeight(120, QTextBlockFormat::ProportionalHeight);
    switch (n % 7) {
    case 1:
        format.setLineHeight(30, QTextBlockFormat::FixedHeight);
        break;
    case 2:
        format.setLineHeight(40, QTextBlockFormat::MinimumHeight);
        break;
    case 3:
        format.setLineHeight(4, QTextBlockFormat::LineDistanceHeight);
        format.setTopMargin(6);
        format.setBottomMargin(10);
        break;
    case 4:
        format.setTextIndent(12);
        format.setAlignment(Qt::AlignRight);
        break;
    case 5:
        format.setIndent(1);
        format.setLeftMargin(8);
        format.setRightMargin(5);
        break;
    case 6:
        format.setNonBreakableLines(true);  // wider than the page
        break;
    default:
        break;
    }
    return format;
}

// A text laid out by the editor's layout, and the same text laid out afresh by QTextDocument's.
// The edits go to a second document too, which the fresh layouts are cloned from: cloning a text
// lays all of it out, which must not happen to the one under test. (Nor can one QTextDocument
// simply be edited alongside: after some edits its own layout leaves a paragraph without lines.)
struct Twins {
    QTextDocument ours;
    QTextDocument plain;
    std::unique_ptr<QTextDocument> qts;
    EditorTextLayout *layout = nullptr;

    explicit Twins(int paragraphs, qreal width = 320)
    {
        layout = new EditorTextLayout(&ours);
        ours.setDocumentLayout(layout);
        for (QTextDocument *text : {&ours, &plain}) {
            text->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
            text->setPageSize(QSizeF(width, -1));
        }
        edit([&](QTextCursor &cursor) {
            for (int i = 0; i < paragraphs; ++i) {
                if (i > 0)
                    cursor.insertBlock();
                cursor.setBlockFormat(formatNumber(i));
                cursor.insertText(kParagraphs[i % std::size(kParagraphs)]);
            }
        });
    }

    // QTextDocument's layout of the text as it is now.
    void fresh()
    {
        qts.reset(plain.clone());
        qts->setDefaultFont(plain.defaultFont());
        qts->setDefaultTextOption(plain.defaultTextOption());
        qts->setPageSize(plain.pageSize());
    }
    void edit(const std::function<void(QTextCursor &)> &change)
    {
        for (QTextDocument *text : {&ours, &plain}) {
            QTextCursor cursor(text);
            cursor.beginEditBlock();
            change(cursor);
            cursor.endEditBlock();
        }
    }
    void setWidth(qreal width)
    {
        for (QTextDocument *text : {&ours, &plain})
            text->setPageSize(QSizeF(width, -1));
    }
};

QString lineText(const QTextBlock &block, const QTextLine &line)
{
    return block.text().mid(line.textStart(), line.textLength());
}

// Every paragraph in the same place with the same lines, and the same size of the whole.
void expectSameLayout(Twins &twins)
{
    twins.fresh();
    ASSERT_EQ(twins.ours.blockCount(), twins.qts->blockCount());
    const QSizeF size = twins.qts->documentLayout()->documentSize();  // Qt's layout finished
    QTextBlock theirs = twins.qts->begin();
    for (QTextBlock block = twins.ours.begin(); block.isValid(); block = block.next(), theirs = theirs.next()) {
        SCOPED_TRACE(QStringLiteral("paragraph %1: %2").arg(block.blockNumber()).arg(block.text()).toStdString());
        EXPECT_EQ(twins.layout->blockBoundingRect(block), twins.qts->documentLayout()->blockBoundingRect(theirs));
        const QTextLayout *mine = block.layout();
        const QTextLayout *other = theirs.layout();
        ASSERT_EQ(mine->lineCount(), other->lineCount());
        for (int i = 0; i < mine->lineCount(); ++i) {
            EXPECT_EQ(lineText(block, mine->lineAt(i)), lineText(theirs, other->lineAt(i))) << "line " << i;
            EXPECT_EQ(mine->lineAt(i).rect().translated(mine->position()),
                      other->lineAt(i).rect().translated(other->position()))
                << "line " << i;
        }
    }
    EXPECT_EQ(twins.layout->documentSize(), size);
}

TEST(EditorTextLayout, LaysOutEveryParagraphAsQTextDocumentDoes)
{
    for (const qreal width : {320.0, 90.0, -1.0}) {
        SCOPED_TRACE(width);
        Twins twins(14, width);
        expectSameLayout(twins);
    }
}

// Edits of every kind, with parts of the text asked for in between as a view asks (a paragraph's
// rectangle, a hit test further down): whatever was laid out when, the result is Qt's.
TEST(EditorTextLayout, EditsAgreeWithQTextDocumentsLayout)
{
    Twins twins(30);
    std::mt19937 random(20261213);
    auto pick = [&](int below) { return int(random() % std::uint32_t(std::max(below, 1))); };
    const QString pieces[] = {QStringLiteral("_"), QStringLiteral(" Wort"), QStringLiteral("\n"),
                              QStringLiteral("ein langer Satz, der die Zeile umbricht und weiterläuft\nneu"),
                              QStringLiteral("שלום")};
    for (int step = 0; step < 300; ++step) {
        const int length = twins.ours.characterCount() - 1;
        const int at = pick(length + 1);
        switch (pick(6)) {
        case 0:
        case 1: {
            const QString piece = pieces[pick(int(std::size(pieces)))];
            twins.edit([&](QTextCursor &cursor) {
                cursor.setPosition(at);
                cursor.insertText(piece);
            });
            break;
        }
        case 2: {
            const int end = std::min(length, at + pick(120));
            twins.edit([&](QTextCursor &cursor) {
                cursor.setPosition(at);
                cursor.setPosition(end, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            });
            break;
        }
        case 3: {
            const QTextBlockFormat format = formatNumber(pick(7));
            twins.edit([&](QTextCursor &cursor) {
                cursor.setPosition(at);
                cursor.setBlockFormat(format);
            });
            break;
        }
        case 4:
            if (step % 4 == 0)
                twins.setWidth(step % 3 == 0 ? 150 : 320);
            break;
        default: {
            // What a view asks between edits, leaving the rest unlaid.
            const QTextBlock block = twins.ours.findBlock(at);
            twins.layout->blockBoundingRect(block);
            twins.layout->hitTest(QPointF(40, 30 * pick(40)), Qt::FuzzyHit);
            break;
        }
        }
        if (step % 5 == 4) {
            SCOPED_TRACE(step);
            expectSameLayout(twins);
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// Edits above, inside and below the part laid out so far, while most of the text is not: the
// paragraphs keep their places and the ones not yet laid out are laid out when asked for.
TEST(EditorTextLayout, EditsWhileMostOfTheTextIsNotLaidOut)
{
    Twins twins(400);
    twins.layout->blockBoundingRect(twins.ours.findBlockByNumber(100));
    ASSERT_FALSE(twins.layout->isComplete());
    auto at_paragraph = [&](int number) { return twins.ours.findBlockByNumber(number).position(); };
    const int joined_from = at_paragraph(10) + 3;
    const int joined_to = at_paragraph(13) + 2;
    twins.edit([&](QTextCursor &cursor) {  // three paragraphs joined into one
        cursor.setPosition(joined_from);
        cursor.setPosition(joined_to, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
    const int split_at = at_paragraph(250) + 4;
    twins.edit([&](QTextCursor &cursor) {  // paragraphs added where nothing is laid out
        cursor.setPosition(split_at);
        cursor.insertText(QStringLiteral("neu\nund\nnoch einer\n"));
    });
    const int margin_at = at_paragraph(50);
    twins.edit([&](QTextCursor &cursor) {  // the spacing before the next paragraph changes
        cursor.setPosition(margin_at);
        QTextBlockFormat format = cursor.blockFormat();
        format.setBottomMargin(25);
        cursor.setBlockFormat(format);
    });
    EXPECT_FALSE(twins.layout->isComplete());
    expectSameLayout(twins);
}

// On every line, at its middle and between it and the next, from before its start to past its
// end: the same position.
TEST(EditorTextLayout, HitTestsAgreeWithQTextDocumentsLayout)
{
    Twins twins(14);
    expectSameLayout(twins);
    for (QTextBlock block = twins.qts->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QRectF line = lines->lineAt(i).rect().translated(lines->position());
            for (const qreal x : {-5.0, line.left() + 3, line.center().x(), line.right() - 2, line.right() + 40})
                for (const qreal y : {line.center().y(), line.bottom() + 1}) {
                    const QPointF point(x, y);
                    for (const Qt::HitTestAccuracy accuracy : {Qt::FuzzyHit, Qt::ExactHit})
                        EXPECT_EQ(twins.layout->hitTest(point, accuracy),
                                  twins.qts->documentLayout()->hitTest(point, accuracy))
                            << "paragraph " << block.blockNumber() << " line " << i << " x " << x << " exact "
                            << (accuracy == Qt::ExactHit);
                }
        }
    }
    const QSizeF size = twins.qts->documentLayout()->documentSize();
    EXPECT_EQ(twins.layout->hitTest(QPointF(10, size.height() + 50), Qt::FuzzyHit), twins.qts->characterCount() - 1);
    EXPECT_EQ(twins.layout->hitTest(QPointF(10, -50), Qt::FuzzyHit), 0);
}

QImage painted(QTextDocument &text, const QAbstractTextDocumentLayout::PaintContext &context, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (context.clip.isValid())
        painter.setClipRect(context.clip);
    text.documentLayout()->draw(&painter, context);
    return image;
}

// The text, a selection across paragraphs, a full-width line and the caret, whole and in a band.
TEST(EditorTextLayout, PaintsWhatQTextDocumentsLayoutPaints)
{
    Twins twins(14);
    twins.fresh();
    const QSize size = twins.qts->documentLayout()->documentSize().toSize();
    for (const QRectF clip : {QRectF(), QRectF(0, size.height() / 3.0, size.width(), size.height() / 4.0)}) {
        QAbstractTextDocumentLayout::PaintContext contexts[2];
        QTextDocument *texts[2] = {&twins.ours, twins.qts.get()};
        for (int i = 0; i < 2; ++i) {
            QAbstractTextDocumentLayout::PaintContext &context = contexts[i];
            context.clip = clip;
            context.cursorPosition = 200;
            context.palette.setColor(QPalette::Text, QColor(40, 60, 80));
            QTextCursor selected(texts[i]);
            selected.setPosition(90);
            selected.setPosition(420, QTextCursor::KeepAnchor);
            QTextCharFormat highlight;
            highlight.setBackground(QColor(180, 200, 255));
            highlight.setForeground(Qt::black);
            QTextCursor line(texts[i]);
            line.setPosition(600);
            QTextCharFormat full_width;
            full_width.setBackground(QColor(255, 240, 200));
            full_width.setProperty(QTextFormat::FullWidthSelection, true);
            context.selections = {{selected, highlight}, {line, full_width}};
        }
        const QImage ours = painted(twins.ours, contexts[0], size);
        const QImage qts = painted(*twins.qts, contexts[1], size);
        EXPECT_TRUE(ours == qts) << "clip " << clip.y() << "+" << clip.height();
    }
}

// Left alone, the layout finishes the text from the event loop; an edit before that waits.
TEST(EditorTextLayout, LaysOutTheRestWhenTheTextRests)
{
    Twins twins(600);
    EXPECT_FALSE(twins.layout->isComplete());
    twins.layout->blockBoundingRect(twins.ours.findBlockByNumber(10));
    EXPECT_FALSE(twins.layout->isComplete());
    QElapsedTimer waited;
    waited.start();
    while (!twins.layout->isComplete() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    EXPECT_TRUE(twins.layout->isComplete());
    twins.fresh();
    EXPECT_EQ(twins.layout->documentSize(), twins.qts->documentLayout()->documentSize());
}

}  // namespace

namespace {

// A narrower page lays out at once what a view can show: QTextEdit reads the height right after it
// sets a narrower width, and keeps its scroll bar as it was if that height is smaller and fits
// the view.
TEST(EditorTextLayout, ANarrowerPageLaysOutAtOnceWhatAViewShows)
{
    Twins twins(14);
    for (const qreal width : {280.0, 200.0, 150.0}) {
        twins.setWidth(width);
        twins.fresh();
        EXPECT_EQ(twins.layout->documentSize(), twins.qts->documentLayout()->documentSize()) << width;
        EXPECT_TRUE(twins.layout->isComplete()) << width;
    }
}

// The view sets the same page, font and option again and again: such a setting keeps every
// paragraph as laid out, and a setting that does change lays the text out anew as Qt does.
TEST(EditorTextLayout, ASettingSetAgainKeepsTheLayoutAndANewOneLaysOutAnew)
{
    Twins twins(40);
    twins.layout->layoutAll();
    const QTextLayout *first = twins.ours.begin().layout();
    const int lines = first->lineCount();
    twins.setWidth(320);
    twins.ours.setDefaultFont(twins.ours.defaultFont());
    twins.ours.setDefaultTextOption(twins.ours.defaultTextOption());
    EXPECT_TRUE(twins.layout->isComplete());
    EXPECT_EQ(first->lineCount(), lines);

    for (QTextDocument *text : {&twins.ours, &twins.plain})
        text->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 15));
    EXPECT_FALSE(twins.layout->isComplete());
    expectSameLayout(twins);
    QTextOption option = twins.ours.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    for (QTextDocument *text : {&twins.ours, &twins.plain})
        text->setDefaultTextOption(option);
    expectSameLayout(twins);
}

// One edit block that rewrites paragraphs all over the text without adding or removing any (the
// gap commands and their undo): until they are laid out again, each keeps the height it had.
TEST(EditorTextLayout, EditsAcrossManyParagraphsKeepTheirHeightsAsEstimates)
{
    Twins twins(400);
    twins.layout->layoutAll();
    const QSizeF before = twins.layout->documentSize();
    twins.edit([&](QTextCursor &cursor) {
        for (const int number : {0, 200, 399}) {
            const QTextBlock block = cursor.document()->findBlockByNumber(number);
            if (block.length() < 2)
                continue;
            cursor.setPosition(block.position());
            cursor.setPosition(block.position() + 1, QTextCursor::KeepAnchor);
            cursor.insertText(block.text().left(1));
        }
    });
    EXPECT_FALSE(twins.layout->isComplete());
    EXPECT_EQ(twins.layout->documentSize(), before);
    expectSameLayout(twins);
}

// The size after an edit comes from what the edit changed: the width of a paragraph it did not
// touch is not read again (here a width planted past the bookkeeping, which must not show).
TEST(EditorTextLayout, TheSizeAfterAnEditReadsNoParagraphTheEditLeft)
{
    Twins twins(200);
    twins.layout->layoutAll();
    const QSizeF before = twins.layout->documentSize();
    platform::invariants::HandlerScope quiet([](const char *, const QString &) {});
    EditorTextLayoutProbe::widen(*twins.layout, 150, 64 * 1000);
    twins.edit([](QTextCursor &cursor) { cursor.insertText(QStringLiteral("x")); });
    EXPECT_EQ(twins.layout->documentSize().width(), before.width());
}

// Someone who follows the document asks where paragraphs stand while QTextDocument reports an edit
// that adds or removes paragraphs (a highlighter looking for what is in view): the layout answers
// for the text after the edit, and keeps no paragraph laid out from another one's block.
TEST(EditorTextLayout, QueriesWhileAnEditIsReportedSeeTheTextAfterIt)
{
    Twins twins(60);
    QObject::connect(&twins.ours, &QTextDocument::contentsChange, &twins.ours, [&] {
        const QTextBlock last = twins.ours.lastBlock();
        EXPECT_EQ(twins.layout->hitTest(QPointF(10, twins.layout->documentSize().height() + 10), Qt::FuzzyHit),
                  twins.ours.characterCount() - 1);
        EXPECT_TRUE(twins.layout->blockBoundingRect(last).isValid());
    });
    const QString pieces[] = {QStringLiteral("neu\nund\nnoch\n"), QStringLiteral("\n"), QStringLiteral("Wort")};
    std::mt19937 random(77);
    for (int step = 0; step < 30; ++step) {
        const int length = twins.ours.characterCount() - 1;
        const int at = int(random() % std::uint32_t(length + 1));
        const int end = std::min(length, at + int(random() % 200));
        const QString piece = pieces[random() % std::size(pieces)];
        twins.edit([&](QTextCursor &cursor) {
            cursor.setPosition(at);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.insertText(piece);
        });
    }
    expectSameLayout(twins);
}

// A fault planted in the layout's state is found by the check after the next change: an edit, or
// laying out more of the text.
TEST(EditorTextLayout, ChecksItsInvariantsAfterEveryChange)
{
    if (!platform::invariants::CHECKED)
        GTEST_SKIP() << "Release builds check no invariants";
    struct Planted {
        const char *fault;
        std::function<void(EditorTextLayout &)> plant;
        bool by_edit = true;
    };
    const Planted faults[] = {
        {"nothing", [](EditorTextLayout &) {}},
        {"nothing", [](EditorTextLayout &) {}, false},
        {"total", [](EditorTextLayout &layout) { EditorTextLayoutProbe::addToTotal(layout, 64); }},
        {"prefix sum", [](EditorTextLayout &layout) { EditorTextLayoutProbe::addToPrefixSum(layout, 3, 64); }},
        {"laid-out mark", [](EditorTextLayout &layout) { EditorTextLayoutProbe::unlay(layout, 2); }},
        {"widest line", [](EditorTextLayout &layout) { EditorTextLayoutProbe::widen(layout, 4, 64 * 1000); }},
        {"paragraph count", [](EditorTextLayout &layout) { EditorTextLayoutProbe::addParagraph(layout); }, false},
    };
    for (const Planted &planted : faults) {
        SCOPED_TRACE(planted.fault);
        Twins twins(14);
        twins.layout->layoutAll();
        QStringList reports;
        platform::invariants::HandlerScope recording([&](const char *owner, const QString &what) {
            reports << QString::fromLatin1(owner) + QStringLiteral(": ") + what;
        });
        planted.plant(*twins.layout);
        if (planted.by_edit) {
            // Typed into the paragraph before the last, which the faults planted do not reach.
            twins.edit([&](QTextCursor &cursor) {
                cursor.setPosition(cursor.document()->lastBlock().previous().position());
                cursor.insertText(QStringLiteral("x"));
            });
        } else {
            twins.layout->layoutAll();
        }
        if (planted.fault == std::string("nothing"))
            EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
        else
            EXPECT_FALSE(reports.isEmpty());
        for (const QString &report : reports)
            EXPECT_TRUE(report.startsWith(QStringLiteral("EditorTextLayout: "))) << report.toStdString();
    }
}

}  // namespace
