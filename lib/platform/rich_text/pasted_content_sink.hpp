#pragma once
// Where the content of pasted HTML goes as its tree is walked (PastedHtml): text in its look,
// line breaks, pictures, paragraph boundaries, and the tables and lists around them. The sink
// folds white space as HTML does (runs of blanks one blank, none at the start of a line), opens a
// paragraph only where content follows (empty paragraphs vanish, as in a browser), counts the
// characters of the text as Qt counts them in its plain text (one for each paragraph break, line
// break, picture and table cell), and writes nothing past the longest it was asked for, but goes
// on counting. What it writes is its subclass's: HTML (PastedHtmlWriter) or plain text
// (PastedTextWriter), which is never asked for tables or lists, only for their lines.
//
// Places: the body and each table cell hold paragraphs of their own. A list's items are
// paragraphs of the place the list stands in, each opened at once (an empty item is one too); a
// list is written from its first item on (a list without items is only a paragraph boundary), and
// content in it outside an item ends it. A table or a list ends the paragraph before it, and the
// content after it opens a new one. The
// count follows Qt's plain text of a table: a character where it begins and where it ends, one
// between cells, also for the empty cells Qt adds to a row shorter than the table's longest, and
// one for the paragraph break before a table that follows text. Where Qt's count could be smaller
// (a table without cells) the count is the larger: the text Qt imports is never longer than
// counted.

#include <QString>
#include <QStringView>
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

    explicit PastedContentSink(qsizetype maxLength) : maxLength_(maxLength) {}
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
    // Ends the paragraph; the next content opens a new one of `next`.
    void boundary(BlockKind next);
    // A blank before what follows on the line, unless the line is empty (cells side by side).
    void separator();

    void beginTable();
    void endTable();
    void beginRow();
    void endRow();
    void beginCell(bool header);
    void endCell(bool header);
    void beginList(bool ordered);
    void endList();
    void beginItem();
    void endItem();

    // Closes what is open at the end of the walk.
    void finish();

protected:
    bool writing() const { return !full(); }

    // A paragraph begins with content: `separated` when content stood before it in its place,
    // other than a table or list, which ended that paragraph itself.
    virtual void openBlock(BlockKind kind, bool separated) = 0;
    // The paragraph content went into ends: a table or list follows, or its place ends.
    virtual void closeBlock() {}
    virtual void writeText(QStringView text, Look look) = 0;
    virtual void writeBreak() = 0;
    virtual void writePicture(const QString &source) = 0;
    // The characters a picture is in the text.
    virtual qsizetype pictureLength() const = 0;
    // The structure, begun or ended; a sink without tables and lists is never asked for it.
    virtual void writeTable(bool /*begin*/) {}
    virtual void writeRow(bool /*begin*/) {}
    virtual void writeCell(bool /*begin*/, bool /*header*/) {}
    virtual void writeList(bool /*begin*/, bool /*ordered*/) {}
    virtual void writeItem(bool /*begin*/) {}

private:
    // What content in a place has opened, and what waits for the next content.
    struct Place {
        bool hasContent = false;
        bool blockPending = false;
        bool afterStructure = false;  // the pending paragraph follows a list or its item
        bool lineStart = true;
        bool spacePending = false;
        Look spaceLook;  // of the text the pending blank stood in
        BlockKind nextKind;
    };
    // A list begun, and whether it is written yet and an item of it open.
    struct List {
        bool ordered = false;
        bool written = false;
        bool itemOpen = false;
    };
    // A table's rows and cells so far, for the count.
    struct Table {
        qsizetype rows = 0;
        qsizetype cells = 0;
        qsizetype rowCells = 0;
        qsizetype columns = 0;
    };

    Place &place() { return places_.back(); }
    void count(qsizetype characters) { length_ += characters; }
    void piece(QStringView text, Look look);
    void pendSpace(Look look);
    void placePendingSpace();
    void beginContent();
    void endPlaceBlock();
    void pendAfterStructure();
    void endWrittenList();

    const qsizetype maxLength_;
    qsizetype length_ = 0;
    std::vector<Place> places_{Place{}};
    std::vector<Table> tables_;
    std::vector<List> lists_;
};

}  // namespace platform
