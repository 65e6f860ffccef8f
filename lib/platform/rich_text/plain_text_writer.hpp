#pragma once
// The plain text of a rich text, as a browser's plain-text copy of the same page reads: each
// paragraph a line (its line breaks too), a list's item on a line of its own after its mark
// ("• ", "1. ", as the view draws it) and a tab for each level it stands below the first, a
// table's row a line with its cells apart by a tab, no-break spaces as blanks, pictures as nothing.
// A cell is one line: what it holds (paragraphs, items, a table in it) runs on, a blank between.
//
// (Qt's own plain text writes neither an item's mark nor anything between a row's cells, so a
// list reads as paragraphs and a row as one word.) Items are numbered as the text is walked, once:
// QTextList numbers an item by looking for it among all of the list's.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextFrame>

class QTextBlock;
class QTextDocument;
class QTextList;
class QTextListFormat;
class QTextTable;

namespace platform {

class PlainTextWriter {
public:
    static QString write(const QTextDocument &document);

    // The mark the view draws before the `number`-th item of a list (counted from 1), without
    // the blank after it: "•", "◦" or "▪" for the bullets, the number in the list's style with
    // its prefix and suffix ("1.", "b.", "iv.") for the others.
    static QString itemMark(const QTextListFormat &format, int number);

private:
    explicit PlainTextWriter(const QTextDocument &document);

    // The lines of the blocks and tables from `child` to the end of its frame or cell.
    void writeChildren(QTextFrame::iterator child);
    void writeBlock(const QTextBlock &block);
    void writeTable(const QTextTable &table);
    // The text of a table's cell on one line.
    QString cellLine(const QTextTable &table, int row, int column);

    QStringList lines_;
    QHash<const QTextList *, int> itemsSeen_;
};

}  // namespace platform
