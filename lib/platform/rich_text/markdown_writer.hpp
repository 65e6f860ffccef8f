#pragma once
// GitHub-flavoured Markdown of a rich text, as a GFM reader shows the text again: paragraphs,
// headings ("#"), bold and italic ("**", "*"), underline, strike-out, superscript and subscript
// as the inline HTML GFM readers take (<u>, <s>, <sup>, <sub>), line breaks, lists with their
// marks and nesting ("-", "1."), tables as pipe tables, pictures as "![](data:…)".
//
// What is written is never longer than a fixed multiple of the text: a table's cells are not
// padded to their column's widest (Qt's writer pads every cell, which made a pasted table of
// 686 KB half a gigabyte of blanks). A table's first row is its header row, as a pipe table has
// one; what a cell cannot hold in a pipe table is flattened into its line: its paragraphs and
// line breaks as <br>, a list in it as items after their marks, a table in it as its rows.
//
// The text is data: every sign Markdown reads (emphasis, links, HTML, entities, a list's or a
// heading's mark at a line's start, the pipe) is escaped; bold or italic go as HTML (<strong>,
// <em>) where the delimiters would not be read as such (between words and punctuation, beside
// other emphasis). A picture leaves as the data: URL the text carries it in, any other as the
// placeholder's: no picture names a file.

#include <QHash>
#include <QString>
#include <QTextFrame>
#include <vector>

class QTextBlock;
class QTextDocument;
class QTextList;
class QTextTable;

namespace platform {

class MarkdownWriter {
public:
    static QString write(const QTextDocument &document);

private:
    explicit MarkdownWriter(const QTextDocument &document);

    // The blocks and tables from `child` to the end of its frame.
    void writeChildren(QTextFrame::iterator child);
    void writeBlock(const QTextBlock &block);
    void writeItem(const QTextBlock &block, const QTextList &list);
    void writeTable(const QTextTable &table);
    // A table's cell as one line of a pipe table.
    static QString cellLine(const QTextTable &table, int row, int column);
    // The lines of what a cell holds from `child` on: a list's items after their marks, a table's
    // rows with their cells side by side.
    static void flattenChildren(QTextFrame::iterator child, QStringList &lines);
    // Begins a block: a blank line after what was written, or a line end only between the
    // items of a list.
    void beginBlock(bool inList);

    struct OpenList {
        const QTextList *list;
        int level;
        int indent;   // where its items' marks stand
        int content;  // where its last item's text begins, and the items of a list in it
        QChar delimiter;
    };

    QString markdown_;
    std::vector<OpenList> lists_;
    QHash<const QTextList *, int> itemsSeen_;
};

}  // namespace platform
