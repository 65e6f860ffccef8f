/*
 * Walks a document's frames and collects its text as lines, which are joined at the end. Blocks
 * and tables add to the same list of lines, and a table cell borrows that list while its own
 * content is walked by the same code. Items are counted per list as their blocks are met, so the
 * numbers depend on visiting each block once and in document order.
 */
#include "plain_text_writer.hpp"

#include "frame_walk.hpp"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

// "a" … "z", "aa" …, as the view counts in letters.
QString letters(int number, char first)
{
    QString text;
    // Counts in base 26 without a zero, hence the decrement before each digit: 28 becomes 27,
    // giving "b", then 1 becomes 0, giving "a", so "ab". Zero or less gives an empty text.
    for (int n = number; n > 0; n /= 26) {
        --n;
        text.prepend(QLatin1Char(char(first + n % 26)));
    }
    return text;
}

QString roman(int number, bool upper)
{
    // The view writes numbers from 5000 on as a question mark.
    if (number <= 0 || number >= 5000)
        return QStringLiteral("?");
    static constexpr std::array<int, 13> kValues{1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
    static constexpr std::array<const char *, 13> kDigits{"m",  "cm", "d",  "cd", "c",  "xc", "l",
                                                          "xl", "x",  "ix", "v",  "iv", "i"};
    QString text;
    // Goes from the largest value down, with the subtractive pairs as entries of their own: 1994
    // gives m, cm, xc, iv.
    for (std::size_t i = 0; i < kValues.size(); ++i) {
        for (; number >= kValues[i]; number -= kValues[i])
            text += QLatin1String(kDigits[i]);
    }
    return upper ? text.toUpper() : text;
}

// The block's text as lines: pictures dropped, line breaks as line ends, no-break spaces as blanks.
QString blockText(const QTextBlock &block)
{
    QString text = block.text();
    // Qt keeps this character in a block's text where an inline object such as a picture stands.
    text.remove(QChar::ObjectReplacementCharacter);
    for (QChar &c : text) {
        if (c == QChar::LineSeparator)
            c = u'\n';
        else if (c == QChar::Nbsp)
            c = u' ';
    }
    return text;
}

}  // namespace

PlainTextWriter::PlainTextWriter(const QTextDocument &document)
{
    writeChildren(document.rootFrame()->begin());
}

QString PlainTextWriter::write(const QTextDocument &document)
{
    return PlainTextWriter(document).lines_.join(u'\n');
}

QString PlainTextWriter::itemMark(const QTextListFormat &format, int number)
{
    QString mark;
    switch (format.style()) {
    case QTextListFormat::ListDisc:
        // Bullets return at once, so a prefix or suffix in the format does not apply to them.
        return QStringLiteral("•");
    case QTextListFormat::ListCircle:
        return QStringLiteral("◦");
    case QTextListFormat::ListSquare:
        return QStringLiteral("▪");
    case QTextListFormat::ListLowerAlpha:
        mark = letters(number, 'a');
        break;
    case QTextListFormat::ListUpperAlpha:
        mark = letters(number, 'A');
        break;
    case QTextListFormat::ListLowerRoman:
        mark = roman(number, false);
        break;
    case QTextListFormat::ListUpperRoman:
        mark = roman(number, true);
        break;
    default:
        mark = QString::number(number);
        break;
    }
    // A suffix that was never set becomes a full stop, while one set to an empty text stays empty.
    const QString suffix =
        format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix() : QStringLiteral(".");
    return format.numberPrefix() + mark + suffix;
}

void PlainTextWriter::writeChildren(QTextFrame::iterator child)
{
    walkFrame(
        child, [this](const QTextTable &table) { return writeTable(table), true; },
        [this](const QTextBlock &block) { return writeBlock(block), true; });
}

void PlainTextWriter::writeBlock(const QTextBlock &block)
{
    QString line = blockText(block);
    if (const QTextList *list = block.textList()) {
        const QTextListFormat format = list->format();
        // A list not met before starts at zero in the hash, so its first item is number 1.
        const QString mark = itemMark(format, ++itemsSeen_[list]);
        // Indent 1 gets no tab and indent 3 gets two. An indent below 1 counts as the first level.
        line = QString(std::max(format.indent() - 1, 0), u'\t') + mark + u' ' + line;
    }
    lines_ << line;
}

void PlainTextWriter::writeTable(const QTextTable &table)
{
    for (int row = 0; row < table.rows(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columns(); ++column)
            cells << cellLine(table, row, column);
        lines_ << cells.join(u'\t');
    }
}

QString PlainTextWriter::cellLine(const QTextTable &table, int row, int column)
{
    const QTextTableCell cell = table.cellAt(row, column);
    // A cell spanning several places is written in its first.
    if (cell.row() != row || cell.column() != column)
        return {};
    // Sets the finished lines aside so that the walk below collects this cell alone. A table
    // inside the cell does the same one level down.
    QStringList outer = std::exchange(lines_, {});
    writeChildren(cell.begin());
    QStringList parts;
    // Takes the cell's lines and puts the outer ones back in one step. The item counts are not
    // swapped.
    for (QString &line : std::exchange(lines_, std::move(outer))) {
        // A line end or tab left in the cell would read as a new row or column.
        line.replace(u'\n', u' ').replace(u'\t', u' ');
        line = line.trimmed();
        if (!line.isEmpty())
            parts << line;
    }
    return parts.join(u' ');
}

}  // namespace platform
