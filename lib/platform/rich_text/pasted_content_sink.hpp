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
// Places: the body, a table's cell and a list's item each hold paragraphs of their own; a table
// or a list ends the paragraph before it, and the content after it opens a new one.

#include <QString>
#include <QStringView>
#include <vector>

namespace platform {

class PastedContentSink {
public:
    struct Look {
        bool bold = false;
        bool italic = false;
        bool underline = false;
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
    void endList(bool ordered);
    void beginItem();
    void endItem();

    // Closes what is open at the end of the walk.
    void finish();

protected:
    bool writing() const { return !full(); }

    // A paragraph begins with content: `separated` when content stood before it in its place.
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
        bool lineStart = true;
        bool spacePending = false;
        BlockKind nextKind;
    };

    Place &place() { return places_.back(); }
    void count(qsizetype characters) { length_ += characters; }
    void piece(QStringView text, Look look);
    void placePendingSpace(Look look);
    void beginContent();
    void endPlaceBlock();
    void afterStructure();

    const qsizetype maxLength_;
    qsizetype length_ = 0;
    std::vector<Place> places_{Place{}};
};

}  // namespace platform
