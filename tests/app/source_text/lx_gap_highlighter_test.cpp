// The gap colours as the screen gets them: the formats the syntax highlighter lays on each block's
// layout, read back from QTextLayout. The document's own character formats and undo history stay
// untouched; edits of every kind recolour what they change before any block is highlighted.

#include "source_text/lx_gap_highlighter.hpp"
#include "source_text/lx_source_syntax_highlighter.hpp"
#include "source_text/lx_text_attribute_table.hpp"

#include "formats/lx_color.hpp"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Range = platform::TextRange;

// The format the layout shows at document position `position`; empty where no run covers it.
QTextCharFormat shown_at(QTextDocument &doc, int position)
{
    const QTextBlock block = doc.findBlock(position);
    const int offset = position - block.position();
    for (const QTextLayout::FormatRange &range : block.layout()->formats())
        if (offset >= range.start && offset < range.start + range.length)
            return range.format;
    return {};
}

enum class Look { Plain, Gap, Hint, Key };

Look look_at(QTextDocument &doc, int position)
{
    const QTextCharFormat format = shown_at(doc, position);
    if (!format.hasProperty(QTextFormat::ForegroundBrush))
        return Look::Plain;
    const QColor colour = format.foreground().color();
    if (colour == LXColor::gap_source_color()) {
        EXPECT_FALSE(format.hasProperty(QTextFormat::FontLetterSpacing));
        return Look::Gap;
    }
    if (colour == LXColor::gap_source_hint_color()) {
        EXPECT_DOUBLE_EQ(format.fontLetterSpacing(), 0.4);
        EXPECT_EQ(format.fontLetterSpacingType(), QFont::AbsoluteSpacing);
        EXPECT_NE(format.underlineStyle(), QTextCharFormat::SingleUnderline);
        return Look::Hint;
    }
    if (colour == LXColor::gap_key_color()) {
        EXPECT_EQ(format.underlineStyle(), QTextCharFormat::SingleUnderline);
        EXPECT_DOUBLE_EQ(format.fontLetterSpacing(), 0.4);
        return Look::Key;
    }
    ADD_FAILURE() << "unexpected colour " << colour.name().toStdString();
    return Look::Plain;
}

// One letter per character: . plain, g gap, h hint, k key.
std::string looks(QTextDocument &doc)
{
    std::string out;
    const QString text = doc.toPlainText();
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QChar::ParagraphSeparator || text[i] == u'\n') {
            out += '|';
            continue;
        }
        switch (look_at(doc, i)) {
        case Look::Plain:
            out += '.';
            break;
        case Look::Gap:
            out += 'g';
            break;
        case Look::Hint:
            out += 'h';
            break;
        case Look::Key:
            out += 'k';
            break;
        }
    }
    return out;
}

// Hands every change of `doc` to `highlighter`, as the editor's edit chain does.
void follow(QTextDocument &doc, LXSourceSyntaxHighlighter &highlighter)
{
    QObject::connect(&doc, &QTextDocument::contentsChange, &highlighter, &LXSourceSyntaxHighlighter::apply_edit);
}

struct Editor {
    QTextDocument doc;
    LXTextAttributeTable table;
    LXGapHighlighter gaps;
    std::unique_ptr<LXSourceSyntaxHighlighter> highlighter;

    explicit Editor(const QString &text)
    {
        doc.setPlainText(text);
        highlighter = std::make_unique<LXSourceSyntaxHighlighter>(&doc, table, gaps);
        follow(doc, *highlighter);
        highlighter->reset_from_document();
    }
};

struct LookCase {
    const char *name;
    const char *text;
    const char *looks;
};

void PrintTo(const LookCase &c, std::ostream *os)
{
    *os << c.name;
}

class Colours : public ::testing::TestWithParam<LookCase> {};

TEST_P(Colours, EachRunShowsItsColour)
{
    Editor editor(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(looks(editor.doc), GetParam().looks);
}

INSTANTIATE_TEST_SUITE_P(Runs, Colours,
                         ::testing::Values(LookCase{"PlainGap", "x_b_y", ".ggg."},
                                           LookCase{"EmptyMarkersAreNoGap", "__ x", "...."},
                                           LookCase{"DoubleMarkerGap", "__x_", "gggg"},
                                           LookCase{"AlternateGaps", "_a_b_c_", "ggg.ggg"},
                                           LookCase{"MultipleChoice", "_house [a/b]_", "ggggggghkhhhg"},
                                           LookCase{"HintWithoutKey", "_house [hint]_", "ggggggghhhhhhg"},
                                           LookCase{"OnlyTheFirstHint", "_a [b] [c/d]_", "ggghhhggggggg"},
                                           LookCase{"AHintAcrossLinesAsTheSheetReadsIt", "_a [b\nc]_", "ggghh|hhg"},
                                           LookCase{"TheRightOptionIsTheKey", "_b [a/b]_", "ggghhhkhg"},
                                           LookCase{"EmptyKey", "_[/b]_", "ghhhhg"},
                                           LookCase{"GapAcrossLines", "x _one\ntwo_ y", "..gggg|gggg.."}),
                         [](const ::testing::TestParamInfo<LookCase> &info) { return std::string(info.param.name); });

TEST(SourceSyntaxHighlighter, ColoursNeverEnterTheDocument)
{
    Editor editor("a _house [a/b]_ b");
    QTextCursor cursor(&editor.doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(" more");
    for (QTextBlock block = editor.doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            EXPECT_FALSE(format.hasProperty(QTextFormat::ForegroundBrush));
            EXPECT_FALSE(format.hasProperty(QTextFormat::FontLetterSpacing));
            EXPECT_FALSE(format.hasProperty(QTextFormat::TextUnderlineStyle));
        }
    // The only undo step is the typing: the colouring recorded none.
    EXPECT_EQ(editor.doc.availableUndoSteps(), 1);
}

struct TypingCase {
    const char *name;
    const char *text;
    int position;
    int removed;
    const char *inserted;
    const char *looks;
};

void PrintTo(const TypingCase &c, std::ostream *os)
{
    *os << c.name;
}

class Typing : public ::testing::TestWithParam<TypingCase> {};

// Each edit is checked right after it, without an event-loop turn: what the screen shows is up to
// date at once, also in blocks the edit did not touch; undo and redo recolour as well.
TEST_P(Typing, RecoloursWhatTheEditChanged)
{
    const TypingCase &c = GetParam();
    Editor editor(QString::fromUtf8(c.text));
    const std::string before = looks(editor.doc);
    QTextCursor cursor(&editor.doc);
    cursor.setPosition(c.position);
    cursor.setPosition(c.position + c.removed, QTextCursor::KeepAnchor);
    cursor.insertText(QString::fromUtf8(c.inserted));
    EXPECT_EQ(looks(editor.doc), c.looks);
    // The same as colouring the new text from scratch.
    Editor fresh(editor.doc.toPlainText());
    EXPECT_EQ(looks(editor.doc), looks(fresh.doc));
    editor.doc.undo();
    EXPECT_EQ(looks(editor.doc), before) << "after undo";
    editor.doc.redo();
    EXPECT_EQ(looks(editor.doc), c.looks) << "after redo";
}

INSTANTIATE_TEST_SUITE_P(
    Edits, Typing,
    ::testing::Values(TypingCase{"InsideAGap", "a _bc_ d", 3, 0, "x", "..ggggg.."},
                      TypingCase{"BeforeAGap", "a _bc_ d", 0, 0, "x", "...gggg.."},
                      TypingCase{"AfterTheLastGap", "a _bc_", 6, 0, "x", "..gggg."},
                      TypingCase{"HintTypedIntoAGap", "_bc_", 3, 0, " [x/y]", "gggghkhhhg"},
                      TypingCase{"MarkerAtTheTopFlipsLaterLines", "a _b_\nc _d_\ne _f_", 0, 0, "_",
                                 "gggg.g|ggg.g|ggg.."},
                      TypingCase{"MarkerDeleted", "_a _b_\nc _d_\ne _f_", 0, 1, "", "..ggg|..ggg|..ggg"},
                      TypingCase{"PasteAcrossGaps", "a _b_\nc _d_ e", 3, 6, "x_\ny", "..ggg|....."},
                      TypingCase{"LineBreakSplitsAGap", "_ab cd_", 3, 1, "\n", "ggg|ggg"}),
    [](const ::testing::TestParamInfo<TypingCase> &info) { return std::string(info.param.name); });

TEST(SourceSyntaxHighlighter, OutOfViewBlocksWaitUntilShown)
{
    Editor editor("a _b_\nc _d_\ne _f_");
    editor.highlighter->set_visible_range_source([] { return Range{0, 1}; });
    // The margin covers this small text, so move the view far below it instead.
    editor.highlighter->set_visible_range_source([] { return Range{100000, 10}; });
    QTextCursor cursor(&editor.doc);
    cursor.insertText("_");
    EXPECT_GT(editor.highlighter->stale_range().length, 0);
    editor.highlighter->set_visible_range_source([] { return Range{0, 20}; });
    editor.highlighter->restyle_stale();
    EXPECT_EQ(editor.highlighter->stale_range().length, 0);
    EXPECT_EQ(looks(editor.doc), "gggg.g|ggg.g|ggg..");
}

// One letter per character over [from, to), as looks() gives them.
std::string looks_in(QTextDocument &doc, qsizetype from, qsizetype to)
{
    return looks(doc).substr(std::size_t(from), std::size_t(to - from));
}

// A marker typed at the top of a long text flips every later pair, and deleting it flips them
// back. In a view the highlighter styles only what is shown and the table pairs only as far as
// that; whatever is shown, at once and when scrolled to, and every gap of the table, must be what
// a fresh read of the text gives.
TEST(SourceSyntaxHighlighter, MarkerAtTheTopOfManyGapsLooksAsAFreshReadWhereverShown)
{
    QString text;
    for (int line = 0; line < 400; ++line)
        text += QStringLiteral("%1 _ab_ cd _e [f/g]_ h _i\nj_ k\n").arg(line);
    QTextEdit view;
    view.setPlainText(text);
    view.resize(400, 300);
    view.show();
    LXTextAttributeTable table;
    LXGapHighlighter gaps(&view, &table);
    LXSourceSyntaxHighlighter highlighter(view.document(), table, gaps);
    follow(*view.document(), highlighter);
    highlighter.attach_view(&view);
    highlighter.reset_from_document();
    view.grab();

    auto expect_as_fresh_read = [&](const char *when) {
        const QString now = view.document()->toPlainText();
        Editor fresh(now);
        const std::string expected = looks(fresh.doc);
        QScrollBar *bar = view.verticalScrollBar();
        for (int value = 0;; value = std::min(value + bar->pageStep(), bar->maximum())) {
            bar->setValue(value);
            const Range shown = LXHighlighter::visible_range(&view);
            EXPECT_EQ(looks_in(*view.document(), shown.location, shown.end()),
                      expected.substr(std::size_t(shown.location), std::size_t(shown.length)))
                << when << ", scrolled to " << value;
            if (value == bar->maximum() || ::testing::Test::HasFailure())
                break;
        }
        ASSERT_EQ(table.gap_count(), fresh.table.gap_count()) << when;
        for (qsizetype i = 0; i < table.gap_count(); ++i)
            ASSERT_EQ(table.gap_range(i), fresh.table.gap_range(i)) << when << ", gap " << i;
        bar->setValue(0);
    };
    QTextCursor cursor(view.document());
    cursor.insertText(QStringLiteral("_"));
    expect_as_fresh_read("marker typed");
    cursor.setPosition(1);
    cursor.deletePreviousChar();
    expect_as_fresh_read("marker deleted");
    view.document()->undo();
    expect_as_fresh_read("deletion undone");
}

// The highlighter styles what apply_edit hands it, setting the layouts' formats itself, and nothing
// else: a change the document reports on its own has no block styled through highlightBlock, as
// QSyntaxHighlighter's own reformat, still following the document, would style each edited block a
// second time.
TEST(SourceSyntaxHighlighter, StylesOnlyTheEditsItIsHanded)
{
    class Counting : public LXSourceSyntaxHighlighter {
    public:
        using LXSourceSyntaxHighlighter::LXSourceSyntaxHighlighter;
        int styled = 0;

    protected:
        void highlightBlock(const QString &text) override
        {
            ++styled;
            LXSourceSyntaxHighlighter::highlightBlock(text);
        }
    };
    QTextDocument doc;
    doc.setPlainText("a _b_\nc _d_\ne _f_");
    LXTextAttributeTable table;
    LXGapHighlighter gaps;
    Counting highlighter(&doc, table, gaps);
    highlighter.reset_from_document();
    QCoreApplication::processEvents();
    highlighter.styled = 0;

    QTextCursor cursor(&doc);
    cursor.select(QTextCursor::Document);
    cursor.insertText("x _y_\nz _w_\nv");
    QCoreApplication::processEvents();
    EXPECT_EQ(highlighter.styled, 0) << "blocks styled for a change nobody handed over";
    // The count sees QSyntaxHighlighter's own passes: a full one styles each of the three blocks.
    highlighter.rehighlight();
    EXPECT_EQ(highlighter.styled, 3);
}

TEST(SourceSyntaxHighlighter, GoesBeforeTheViewWithoutHearingItsOwnCleanUp)
{
    QTextEdit view;
    view.setPlainText("a _b_\nc _d [e/f]_");
    view.resize(300, 200);
    view.show();
    LXTextAttributeTable table;
    LXGapHighlighter gaps(&view, &table);
    auto highlighter = std::make_unique<LXSourceSyntaxHighlighter>(view.document(), table, gaps);
    follow(*view.document(), *highlighter);
    highlighter->attach_view(&view);
    highlighter->reset_from_document();
    view.grab();
    highlighter.reset();  // takes its formats off the laid-out blocks
    EXPECT_TRUE(view.document()->firstBlock().layout()->formats().isEmpty());
}

TEST(GapHighlighter, StylesASeparateDocumentWithRealFormatsAndTakesThemAllOff)
{
    QTextDocument key;
    key.setPlainText("1 _house [a/b]_ 2 _a__a_");
    QTextCharFormat preview_set;
    preview_set.setForeground(LXColor::gap_key_color());
    preview_set.setFontWeight(QFont::Bold);
    LXGapHighlighter highlighter(nullptr, nullptr, preview_set);
    highlighter.style_gaps(&key);

    auto format_at = [&](int position) {
        QTextCursor cursor(&key);
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    };
    EXPECT_EQ(format_at(2).fontWeight(), QFont::Bold);
    EXPECT_EQ(format_at(2).foreground().color(), LXColor::gap_key_color());
    EXPECT_EQ(format_at(10).underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_DOUBLE_EQ(format_at(11).fontLetterSpacing(), 0.4);
    EXPECT_FALSE(format_at(0).hasProperty(QTextFormat::ForegroundBrush));
    // "_a__a_" is two gaps, told apart by their marks.
    const QVariant first = format_at(18).property(LXGapHighlighter::GapProperty);
    const QVariant second = format_at(21).property(LXGapHighlighter::GapProperty);
    ASSERT_TRUE(first.isValid());
    ASSERT_TRUE(second.isValid());
    EXPECT_NE(first, second);

    highlighter.remove_gap_attributes(&key);
    for (int i = 0; i < key.characterCount() - 1; ++i) {
        const QTextCharFormat format = format_at(i);
        EXPECT_FALSE(format.hasProperty(QTextFormat::ForegroundBrush)) << i;
        EXPECT_FALSE(format.hasProperty(QTextFormat::FontLetterSpacing)) << i;
        EXPECT_NE(format.underlineStyle(), QTextCharFormat::SingleUnderline) << i;
        EXPECT_FALSE(format.hasProperty(LXGapHighlighter::GapProperty)) << i;
    }
}

TEST(GapHighlighter, StylesOnlyThePartItIsGiven)
{
    QTextDocument text;
    text.setPlainText("_task_\nkey: _a_ _b_");
    LXGapHighlighter highlighter;
    highlighter.style_gaps(&text, Range{7, 12});  // "key: _a_ _b_"
    auto coloured = [&](int position) {
        QTextCursor cursor(&text);
        cursor.setPosition(position + 1);
        return cursor.charFormat().foreground().color() == LXColor::gap_source_color();
    };
    EXPECT_FALSE(coloured(0));
    EXPECT_FALSE(coloured(11));  // ":"
    EXPECT_TRUE(coloured(12));
    EXPECT_TRUE(coloured(18));
}

TEST(Highlighter, CaretRules)
{
    QTextEdit view;
    view.setPlainText("0123456789");
    LXTextAttributeTable table;
    table.reset(view.toPlainText());
    LXHighlighter highlighter(&view, {}, &table);
    QTextCursor caret = view.textCursor();
    caret.setPosition(5);
    view.setTextCursor(caret);
    for (const Range range : {Range{5, 0}, Range{3, 2}, Range{5, 4}})
        EXPECT_TRUE(highlighter.cursor_in_range(range)) << range.location << "," << range.length;
    for (const Range range : {Range{6, 1}, Range{2, 2}})
        EXPECT_FALSE(highlighter.cursor_in_range(range)) << range.location << "," << range.length;
    EXPECT_TRUE(
        LXHighlighter(nullptr, LXHighlighter::default_attributes()).highlight_attributes().properties().isEmpty());

    view.setPlainText("");
    table.reset("");
    EXPECT_TRUE(highlighter.cursor_at_end_of_text());
    EXPECT_EQ(highlighter.sel_gap(), -1);

    // The gap at the caret is the one of the character after it.
    view.setPlainText("x_ab_");
    table.reset(view.toPlainText());
    for (const auto &[position, gap] : {std::pair{0, -1}, {1, 0}, {4, 0}, {5, -1}}) {
        caret = view.textCursor();
        caret.setPosition(position);
        view.setTextCursor(caret);
        EXPECT_EQ(highlighter.sel_gap(), gap) << position;
    }
}

}  // namespace
