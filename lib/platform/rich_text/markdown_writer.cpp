#include "markdown_writer.hpp"

#include "frame_walk.hpp"
#include "plain_text_writer.hpp"
#include "sealed_text_document.hpp"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <utility>

namespace platform {

namespace {

// What a run of text looks like, as far as Markdown can say it.
struct Look {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;

    bool emphasized() const { return bold || italic; }
    bool tagged() const { return underline || strikeOut || vertical != QTextCharFormat::AlignNormal; }
    bool operator==(const Look &) const = default;
};

Look lookOf(const QTextCharFormat &format, bool heading)
{
    Look look;
    // A heading is bold as it is.
    look.bold = !heading && format.fontWeight() >= QFont::DemiBold;
    look.italic = format.fontItalic();
    look.underline = format.fontUnderline();
    look.strikeOut = format.fontStrikeOut();
    const QTextCharFormat::VerticalAlignment vertical = format.verticalAlignment();
    if (vertical == QTextCharFormat::AlignSuperScript || vertical == QTextCharFormat::AlignSubScript)
        look.vertical = vertical;
    return look;
}

bool isMarkdownSign(QChar c)
{
    static const QString signs = QStringLiteral("\\`*_[]<>&|~#");
    return c.unicode() < 128 && signs.contains(c);
}

// The code point a piece of text begins or ends with (0 for none).
char32_t firstCodePoint(QStringView text)
{
    if (text.isEmpty())
        return 0;
    if (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return text[0].unicode();
}

char32_t lastCodePoint(QStringView text)
{
    if (text.isEmpty())
        return 0;
    const qsizetype last = text.size() - 1;
    if (last > 0 && text[last].isLowSurrogate() && text[last - 1].isHighSurrogate())
        return QChar::surrogateToUcs4(text[last - 1], text[last]);
    return text[last].unicode();
}

bool isSpace(char32_t c)
{
    return c == 0 || QChar::isSpace(c);
}

// Punctuation as every reader counts it (ASCII's and Unicode's), and as some readers count it
// (symbols too): where a delimiter is read only beside punctuation the first is asked, where
// punctuation keeps it from being read the second.
bool isSurelyPunctuation(char32_t c)
{
    if (c < 128)
        return c > 32 && c < 127 && !QChar::isLetterOrNumber(c);
    return QChar::isPunct(c);
}

bool isMaybePunctuation(char32_t c)
{
    return isSurelyPunctuation(c) || QChar::isSymbol(c);
}

// Whether "**" or "*" before and after `core` are read as its emphasis: the opening delimiter
// must be left-flanking, the closing one right-flanking, seen from the signs around them.
bool delimitersAreRead(char32_t before, QStringView core, char32_t after)
{
    const char32_t first = firstCodePoint(core);
    const char32_t last = lastCodePoint(core);
    const bool opens =
        !isSpace(first) && (!isMaybePunctuation(first) || isSpace(before) || isSurelyPunctuation(before));
    const bool closes = !isSpace(last) && (!isMaybePunctuation(last) || isSpace(after) || isSurelyPunctuation(after));
    return opens && closes;
}

void appendEscaped(QString &markdown, QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() < 32 && c != u'\t')
            continue;
        if (isMarkdownSign(c))
            markdown += u'\\';
        markdown += c;
    }
}

QString escaped(QStringView text)
{
    QString markdown;
    appendEscaped(markdown, text);
    return markdown;
}

// A picture's URL as a link destination: what would end it or break the line percent-encoded.
// A picture the text does not carry in a data: URL leaves as the placeholder.
QString destination(const QString &name)
{
    const bool carried = name.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
    const QByteArray bytes = (carried ? name : SealedTextDocument::placeholderUrl()).toUtf8();
    QString url;
    url.reserve(bytes.size());
    static const QByteArray kept_out = QByteArrayLiteral("()<>\\|\"'`");
    for (const char byte : bytes) {
        const auto b = quint8(byte);
        if (b > 32 && b < 127 && !kept_out.contains(byte))
            url += QLatin1Char(byte);
        else
            url += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return url;
}

// The inline content of one or more blocks (paragraph, heading, cell): runs of text, pictures and
// line breaks, written as Markdown lines.
class InlineWriter {
public:
    void addBlock(const QTextBlock &block, bool heading)
    {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString text = fragment.text();
            if (format.isImageFormat()) {
                for (const QChar c : text) {
                    if (c == QChar::ObjectReplacementCharacter)
                        pieces_.push_back({Piece::Picture, {}, format.toImageFormat().name()});
                }
                continue;
            }
            const Look look = lookOf(format, heading);
            qsizetype from = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i] != QChar::LineSeparator && text[i] != QChar::ObjectReplacementCharacter)
                    continue;
                addText(QStringView(text).sliced(from, i - from), look);
                if (text[i] == QChar::LineSeparator)
                    addBreak();
                from = i + 1;
            }
            addText(QStringView(text).sliced(from), look);
        }
    }

    void addText(QStringView text, const Look &look = {})
    {
        if (text.isEmpty())
            return;
        if (!pieces_.empty() && pieces_.back().kind == Piece::Text && pieces_.back().look == look)
            pieces_.back().text += text;
        else
            pieces_.push_back({Piece::Text, look, text.toString()});
    }

    void addBreak() { pieces_.push_back({Piece::Break, {}, {}}); }

    // The lines, each without blanks at its ends and with what would begin a block at a line's
    // start escaped; no line breaks at the start or the end.
    QStringList lines() const
    {
        QStringList lines;
        QString line;
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            const Piece &piece = pieces_[i];
            switch (piece.kind) {
            case Piece::Break:
                lines << finished(std::exchange(line, {}));
                break;
            case Piece::Picture:
                line += QLatin1String("![](") + destination(piece.text) + u')';
                break;
            case Piece::Text:
                appendText(line, i);
                break;
            }
        }
        lines << finished(line);
        while (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        while (!lines.isEmpty() && lines.front().isEmpty())
            lines.removeFirst();
        return lines;
    }

private:
    struct Piece {
        enum Kind { Text, Picture, Break } kind;
        Look look;
        QString text;  // or the picture's name
    };

    const Piece *piece(std::size_t i) const { return i < pieces_.size() ? &pieces_[i] : nullptr; }

    static bool isEmphasizedText(const Piece *piece)
    {
        return piece && piece->kind == Piece::Text && piece->look.emphasized();
    }

    // The first sign written for the piece (0 for a line's end or the text's).
    static char32_t firstSign(const Piece *piece)
    {
        if (!piece || piece->kind == Piece::Break)
            return 0;
        if (piece->kind == Piece::Picture)
            return u'!';
        if (piece->look.tagged() || piece->look.emphasized())
            return u'<';  // or a delimiter, which keeps its own neighbours away
        const char32_t first = firstCodePoint(piece->text);
        return first < 128 && isMarkdownSign(QChar(first)) ? char32_t(u'\\') : first;
    }

    void appendText(QString &line, std::size_t i) const
    {
        const Piece &run = pieces_[i];
        const Look &look = run.look;
        if (look.underline)
            line += QLatin1String("<u>");
        if (look.strikeOut)
            line += QLatin1String("<s>");
        if (look.vertical == QTextCharFormat::AlignSuperScript)
            line += QLatin1String("<sup>");
        else if (look.vertical == QTextCharFormat::AlignSubScript)
            line += QLatin1String("<sub>");
        if (look.emphasized())
            appendEmphasized(line, i);
        else
            appendEscaped(line, run.text);
        if (look.vertical == QTextCharFormat::AlignSuperScript)
            line += QLatin1String("</sup>");
        else if (look.vertical == QTextCharFormat::AlignSubScript)
            line += QLatin1String("</sub>");
        if (look.strikeOut)
            line += QLatin1String("</s>");
        if (look.underline)
            line += QLatin1String("</u>");
    }

    // Bold or italic text: the blanks at its ends outside the emphasis, which would not be read
    // with them inside; the delimiters where a reader reads them, HTML elsewhere.
    void appendEmphasized(QString &line, std::size_t i) const
    {
        const Piece &run = pieces_[i];
        const QStringView text = run.text;
        qsizetype begin = 0;
        qsizetype end = text.size();
        while (begin < end && text[begin].isSpace())
            ++begin;
        while (end > begin && text[end - 1].isSpace())
            --end;
        appendEscaped(line, text.first(begin));
        if (begin < end) {
            const QString core = escaped(text.sliced(begin, end - begin));
            const Piece *previous = i > 0 ? piece(i - 1) : nullptr;
            const Piece *next = piece(i + 1);
            const bool tagged = run.look.tagged();
            const char32_t before = begin > 0 ? char32_t(u' ') : tagged ? char32_t(u'>') : lastCodePoint(line);
            const char32_t after = end < text.size() ? char32_t(u' ') : tagged ? char32_t(u'<') : firstSign(next);
            // Delimiters that meet another emphasis's would run into one.
            const bool meets = (begin == 0 && !tagged && isEmphasizedText(previous)) ||
                               (end == text.size() && !tagged && isEmphasizedText(next));
            const bool delimiters = !meets && delimitersAreRead(before, core, after);
            const Look &look = run.look;
            QLatin1String open;
            QLatin1String close;
            if (delimiters) {
                open = close = look.bold && look.italic ? QLatin1String("***")
                               : look.bold              ? QLatin1String("**")
                                                        : QLatin1String("*");
            } else {
                open = look.bold && look.italic ? QLatin1String("<strong><em>")
                       : look.bold              ? QLatin1String("<strong>")
                                                : QLatin1String("<em>");
                close = look.bold && look.italic ? QLatin1String("</em></strong>")
                        : look.bold              ? QLatin1String("</strong>")
                                                 : QLatin1String("</em>");
            }
            line += open + core + close;
        }
        appendEscaped(line, text.sliced(end));
    }

    // A line without blanks at its ends (leading ones would make it code, trailing ones a line
    // break), its start escaped where it would begin a list, a heading or a rule.
    static QString finished(QString line)
    {
        qsizetype begin = 0;
        while (begin < line.size() && (line[begin] == u' ' || line[begin] == u'\t'))
            ++begin;
        qsizetype end = line.size();
        while (end > begin && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
            --end;
        line = line.sliced(begin, end - begin);
        if (line.isEmpty())
            return line;
        if (line[0] == u'-' || line[0] == u'+' || line[0] == u'=') {
            line.prepend(u'\\');
        } else {
            qsizetype digits = 0;
            while (digits < line.size() && digits < 10 && line[digits].unicode() < 128 && line[digits].isDigit())
                ++digits;
            if (digits > 0 && digits < line.size() && (line[digits] == u'.' || line[digits] == u')'))
                line.insert(digits, u'\\');
        }
        return line;
    }

    std::vector<Piece> pieces_;
};

}  // namespace

MarkdownWriter::MarkdownWriter(const QTextDocument &document)
{
    writeChildren(document.rootFrame()->begin());
    if (!markdown_.isEmpty())
        markdown_ += u'\n';
}

QString MarkdownWriter::write(const QTextDocument &document)
{
    return std::move(MarkdownWriter(document).markdown_);
}

void MarkdownWriter::writeChildren(QTextFrame::iterator child)
{
    walkFrame(
        child, [this](const QTextTable &table) { return writeTable(table), true; },
        [this](const QTextBlock &block) { return writeBlock(block), true; });
}

void MarkdownWriter::beginBlock(bool inList)
{
    if (!markdown_.isEmpty())
        markdown_ += inList ? QLatin1String("\n") : QLatin1String("\n\n");
}

void MarkdownWriter::writeBlock(const QTextBlock &block)
{
    if (const QTextList *list = block.textList()) {
        writeItem(block, *list);
        return;
    }
    lists_.clear();
    const int heading = std::clamp(block.blockFormat().headingLevel(), 0, 6);
    InlineWriter text;
    text.addBlock(block, heading > 0);
    const QStringList lines = text.lines();
    // Markdown has no empty paragraph.
    if (lines.isEmpty())
        return;
    beginBlock(false);
    if (heading > 0)
        markdown_ += QString(heading, u'#') + u' ' + lines.join(QLatin1String("<br>"));
    else
        markdown_ += lines.join(QLatin1String("\\\n"));
}

void MarkdownWriter::writeItem(const QTextBlock &block, const QTextList &list)
{
    const bool inList = !lists_.empty();
    const QTextListFormat format = list.format();
    const int level = std::max(format.indent(), 1);
    const bool ordered = format.style() <= QTextListFormat::ListDecimal;
    // The lists the item ends: deeper ones, and another list at its own level, after which its
    // list takes the other delimiter (with the same one it would go on the one before).
    QChar sibling;
    while (!lists_.empty() && lists_.back().list != &list && lists_.back().level >= level) {
        if (lists_.back().level == level)
            sibling = lists_.back().delimiter;
        lists_.pop_back();
    }
    if (lists_.empty() || lists_.back().list != &list) {
        const QChar first = ordered ? u'.' : u'-';
        const QChar second = ordered ? u')' : u'*';
        const int indent = lists_.empty() ? 0 : lists_.back().content;
        lists_.push_back({&list, level, indent, indent, sibling == first ? second : first});
    }
    OpenList &open = lists_.back();
    const QString mark = ordered ? QString::number(++itemsSeen_[&list]) + open.delimiter : QString(open.delimiter);
    open.content = open.indent + int(mark.size()) + 1;
    InlineWriter text;
    text.addBlock(block, false);
    const QStringList lines = text.lines();
    beginBlock(inList);
    markdown_ += QString(open.indent, u' ') + mark;
    if (!lines.isEmpty())
        markdown_ += u' ' + lines.join(QLatin1String("\\\n") + QString(open.content, u' '));
}

void MarkdownWriter::writeTable(const QTextTable &table)
{
    lists_.clear();
    if (table.rows() == 0 || table.columns() == 0)
        return;
    beginBlock(false);
    for (int row = 0; row < table.rows(); ++row) {
        markdown_ += u'|';
        for (int column = 0; column < table.columns(); ++column)
            markdown_ += u' ' + cellLine(table, row, column) + QLatin1String(" |");
        markdown_ += u'\n';
        // A pipe table's first row is its header.
        if (row == 0) {
            markdown_ += u'|';
            for (int column = 0; column < table.columns(); ++column)
                markdown_ += QLatin1String(" --- |");
            markdown_ += u'\n';
        }
    }
    markdown_.chop(1);
}

QString MarkdownWriter::cellLine(const QTextTable &table, int row, int column)
{
    const QTextTableCell cell = table.cellAt(row, column);
    // A cell spanning several places is written in its first.
    if (cell.row() != row || cell.column() != column)
        return {};
    QStringList lines;
    flattenChildren(cell.begin(), lines);
    return lines.join(QLatin1String("<br>"));
}

void MarkdownWriter::flattenChildren(QTextFrame::iterator child, QStringList &lines)
{
    QHash<const QTextList *, int> itemsSeen;
    for (; !child.atEnd(); ++child) {
        if (const QTextFrame *frame = child.currentFrame()) {
            const auto *table = qobject_cast<const QTextTable *>(frame);
            if (!table) {
                flattenChildren(frame->begin(), lines);
                continue;
            }
            for (int row = 0; row < table->rows(); ++row) {
                QStringList cells;
                for (int column = 0; column < table->columns(); ++column) {
                    const QString cell = cellLine(*table, row, column);
                    if (!cell.isEmpty())
                        cells << cell;
                }
                if (!cells.isEmpty())
                    lines << cells.join(u' ');
            }
            continue;
        }
        const QTextBlock block = child.currentBlock();
        InlineWriter text;
        if (const QTextList *list = block.textList())
            text.addText(PlainTextWriter::itemMark(list->format(), ++itemsSeen[list]) + u' ');
        text.addBlock(block, false);
        lines << text.lines();
    }
}

}  // namespace platform
