#pragma once
// Where the content of pasted HTML goes as its tree is walked (PastedHtml): text in its look,
// line breaks, pictures, paragraph boundaries, and the tables and lists around them. The sink
// folds white space as HTML does (runs of blanks one blank, none at the start of a line), opens a
// paragraph only where content follows (empty paragraphs vanish, as in a browser), ends a line at
// a line break only where anything follows it in its paragraph (a browser shows no empty line for
// a break that ends a paragraph), and writes nothing past the longest it was asked for, but goes on
// counting. In plain text, the empty lines at a paragraph's edge (line breaks before its content or
// after it) join what parts it from the paragraphs around, which stay a blank line apart at most:
// an empty line a page writes between its paragraphs makes no paragraph of its own. What it writes
// is its subclass's: HTML (PastedHtmlWriter) or plain text
// (PastedTextWriter), which is given lists but never tables, only their lines.
//
// The count is of the characters of what the reader of the output sees: for HTML, Qt's plain text
// of it (one for each paragraph break, line break, picture and table cell); for plain text, the
// text itself, where blocks stand a blank line apart or on lines of their own (Gap), a list's items
// begin with their marker ("• ", "1. ") indented under the text of the item they stand in, the
// lines that go on an item are indented as its text, and a row's cells stand a tab apart.
//
// Places: the body and each table cell hold paragraphs of their own. A list's items are
// paragraphs of the place the list stands in, each opened at once (an empty item is one too, and
// the block an item begins with goes on its first line); a list is written from its first item on, and content in it outside an item ends it. A table or a
// list ends the paragraph before it, and the content after it opens a new one; whatever is open
// when a table, a row, a cell, a list or an item begins or ends is closed first, so what is written
// nests. Content in a table outside its cells (white space a preformatted block keeps, which the
// parser leaves where it stands) is not shown, as a browser shows none. The count follows Qt's
// plain text of a table: a character where it begins and where it ends, one between cells, also
// for the empty cells Qt adds to a row shorter than the table's longest, one for the paragraph
// break before a table that follows text, and one for the break Qt puts between a table in the
// body and a paragraph or list after it. Where Qt's count could be smaller (a table without
// cells, an empty item) the count is the larger: the text Qt imports is never longer than counted.

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace platform {

class PastedContentSink {
public:
    enum class Script { Normal, Super, Sub };
    struct Look {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        Script script = Script::Normal;
        bool operator==(const Look &) const = default;
    };
    // The kind of paragraph a block's content opens.
    struct BlockKind {
        int heading = 0;  // 1 to 6; 0 for a paragraph
        bool preformatted = false;
    };
    // What stands between a block and the content around it in plain text: a line end, or a
    // blank line (the paragraphs a text is parted into).
    enum class Gap { Line = 1, Paragraph = 2 };
    enum class Output { Html, PlainText };

    PastedContentSink(qsizetype maxLength, Output output) : maxLength_(maxLength), output_(output) {}
    virtual ~PastedContentSink() = default;
    PastedContentSink(const PastedContentSink &) = delete;
    PastedContentSink &operator=(const PastedContentSink &) = delete;

    qsizetype length() const { return length_; }
    bool full() const { return length_ > maxLength_; }
    // Whether what is written is of no use any more, so the walk may stop.
    virtual bool abandoned() const { return false; }

    // Text in its look: white space folded, or in preformatted text kept, its line ends breaks.
    void text(QStringView text, Look look, bool preformatted);
    void lineBreak();
    void picture(const QString &source);
    // Ends the paragraph; the next content opens a new one of `next`, `gap` apart at least.
    void boundary(BlockKind next, Gap gap);
    // Between cells written side by side: a blank, or in plain text a tab.
    void separator();
    // A cell of a row written as a line, after a separator unless it is the row's first. The
    // blocks in it stand apart only between what it holds: a cell of a paragraph or two keeps the
    // row on its line up to where its own lines part.
    void beginLineCell(bool first);
    void endLineCell();

    void beginTable();
    void endTable();
    void beginRow();
    void endRow();
    void beginCell(bool header);
    void endCell(bool header);
    // An ordered list's items are numbered from `start`.
    void beginList(bool ordered, int start);
    void endList();
    // `value` renumbers the item, and those after it follow on.
    void beginItem(std::optional<int> value);
    void endItem();

    // Closes what is open at the end of the walk.
    void finish();

protected:
    bool writing() const { return !full(); }

    // A paragraph begins with content, `lines` line ends after the content before it in its place
    // (none for the first), or after a table or list, which ended that paragraph itself
    // (`afterStructure`).
    virtual void openBlock(BlockKind kind, int lines, bool afterStructure) = 0;
    // The paragraph content went into ends: a table or list follows, or its place ends.
    virtual void closeBlock() {}
    virtual void writeText(QStringView text, Look look) = 0;
    virtual void writeBreak() = 0;
    virtual void writePicture(const QString &source) = 0;
    // The structure, begun or ended; plain text is never asked for a table.
    virtual void writeTable(bool /*begin*/) {}
    virtual void writeRow(bool /*begin*/) {}
    virtual void writeCell(bool /*begin*/, bool /*header*/) {}
    virtual void writeList(bool /*begin*/, bool /*ordered*/) {}
    // An item begins `lines` line ends after the content before it with `lead`, its indentation
    // and marker (which only plain text shows), or ends.
    virtual void writeItem(bool /*begin*/, int /*lines*/, QStringView /*lead*/) {}
    // Plain text only: the indentation of a line that goes on an item, and a tab between cells.
    virtual void writeIndent(int /*columns*/) {}
    virtual void writeSeparator() {}

private:
    // What content in a place has opened, and what waits for the next content.
    struct Place {
        bool hasContent = false;
        bool blockPending = false;
        bool emptyBlock = false;      // the open paragraph is an item's, nothing in it yet
        bool afterStructure = false;  // the pending paragraph follows a list or its item
        int breaks = 0;               // line breaks, written once anything follows them
        int emptyLines = 0;           // in plain text, at the edge of the paragraphs around
        bool lineStart = true;        // no blank may stand here
        bool indentDue = false;       // a new line, whose first content is indented
        bool spacePending = false;
        int gap = 0;     // the widest Gap of the boundaries pending
        Look spaceLook;  // of the text the pending blank stood in
        BlockKind nextKind;
    };
    // A list begun, and whether it is written yet and an item of it open.
    struct List {
        bool ordered = false;
        bool written = false;
        bool itemOpen = false;
        int next = 1;           // the number of its next item
        int textColumn = 0;     // where the text of its open item begins, in plain text
        std::size_t place = 0;  // the place it stands in
    };
    // A cell written on its row's line, and the boundary that waits for more of its content.
    struct LineCell {
        bool hasContent = false;
        bool blockPending = false;
        int gap = 0;
        BlockKind nextKind;
    };
    // A table's rows and cells so far, for the count.
    struct Table {
        qsizetype rows = 0;
        qsizetype cells = 0;
        qsizetype rowCells = 0;
        qsizetype columns = 0;
    };

    bool plain() const { return output_ == Output::PlainText; }
    Place &place() { return places_.back(); }
    // Inside a table or row but no cell of it: every cell opens a place, the caption too.
    bool betweenCells() const { return places_.size() <= tables_.size(); }
    void count(qsizetype characters) { length_ += characters; }
    void countLines(int lines);
    void piece(QStringView text, Look look);
    void separateBlock(BlockKind next, int gap);
    void pendSpace(Look look);
    void placePendingSpace();
    bool beginContent();
    void flushBreaks(int kept);
    void endBreaks();
    int linesBefore() const;
    void placeContent();
    int itemIndent() const;
    void endOpenLists(std::size_t outermost);
    void endPlaceBlock();
    void pendAfterStructure();

    const qsizetype maxLength_;
    const Output output_;
    qsizetype length_ = 0;
    std::vector<Place> places_{Place{}};
    std::vector<Table> tables_;
    std::vector<List> lists_;
    std::vector<LineCell> lineCells_;
};

}  // namespace platform
