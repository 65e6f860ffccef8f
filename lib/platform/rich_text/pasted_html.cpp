#include "pasted_html.hpp"

#include <QList>
#include <QTextDocumentFragment>
#include <algorithm>

namespace platform {

namespace {

constexpr qsizetype QUOTED_PER_WEIGHT = 16;

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameCharacter(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u':' || c == u'_' || c == u'.';
}

bool isOneOf(const QString &name, std::initializer_list<const char16_t *> names)
{
    return std::any_of(names.begin(), names.end(), [&name](const char16_t *other) { return name == other; });
}

// Elements without content: they open nothing.
bool isVoid(const QString &name)
{
    return isOneOf(name, {u"area", u"base", u"br", u"col", u"embed", u"hr", u"img", u"input", u"link", u"meta",
                          u"param", u"source", u"track", u"wbr"});
}

// Elements whose text is no markup, read to their end tag.
bool isRawText(const QString &name)
{
    return isOneOf(name, {u"script", u"style", u"title"});
}

// Elements that stand on lines of their own.
bool isBlock(const QString &name)
{
    return isOneOf(name,
                   {u"p",          u"div",   u"li",     u"tr",         u"table",   u"ul",      u"ol",     u"dl",
                    u"dt",         u"dd",    u"h1",     u"h2",         u"h3",      u"h4",      u"h5",     u"h6",
                    u"blockquote", u"pre",   u"hr",     u"address",    u"section", u"article", u"header", u"footer",
                    u"nav",        u"aside", u"figure", u"figcaption", u"caption"});
}

// The pieces of HTML in their order: text, the raw text of <script>, <style> and <title>, tags
// and what is skipped (comments, declarations, processing instructions).
class HtmlReader {
public:
    enum class Kind { Text, RawText, StartTag, EndTag, Skipped, Done };
    struct Piece {
        Kind kind = Kind::Done;
        QStringView source;  // the piece as it stands in the HTML
        QString name;        // a tag's, in lower case
        bool selfClosing = false;
        qsizetype quoted = 0;  // of the source, the characters of quoted attribute values
    };

    explicit HtmlReader(QStringView html) : html_(html) {}

    Piece next()
    {
        if (at_ >= html_.size())
            return {};
        if (!rawTextOf_.isEmpty())
            return rawText();
        if (html_[at_] != u'<')
            return upTo(html_.indexOf(u'<', at_), Kind::Text);
        if (html_.sliced(at_).startsWith(u"<!--")) {
            const qsizetype end = html_.indexOf(u"-->", at_ + 4);
            return upTo(end < 0 ? end : end + 3, Kind::Skipped);
        }
        const QChar second = at_ + 1 < html_.size() ? html_[at_ + 1] : QChar();
        if (second == u'!' || second == u'?')
            return upToTagEnd(at_ + 2, Kind::Skipped);
        const bool end = second == u'/';
        const qsizetype nameStart = at_ + (end ? 2 : 1);
        if (nameStart >= html_.size() || !isAsciiLetter(html_[nameStart]))
            return upTo(at_ + 1, Kind::Text);  // a "<" of the text
        qsizetype nameEnd = nameStart;
        while (nameEnd < html_.size() && isNameCharacter(html_[nameEnd]))
            ++nameEnd;
        const QString name = html_.sliced(nameStart, nameEnd - nameStart).toString().toLower();
        Piece tag = upToTagEnd(nameEnd, end ? Kind::EndTag : Kind::StartTag);
        tag.name = name;
        tag.selfClosing = !end && tag.source.size() > 1 && tag.source.endsWith(u"/>");
        if (tag.kind == Kind::StartTag && !tag.selfClosing && isRawText(name))
            rawTextOf_ = name;
        return tag;
    }

private:
    // The piece from here to `end` (the end of the HTML for a negative one).
    Piece upTo(qsizetype end, Kind kind)
    {
        if (end < 0)
            end = html_.size();
        Piece piece;
        piece.kind = kind;
        piece.source = html_.sliced(at_, end - at_);
        at_ = end;
        return piece;
    }

    // The piece from here to the ">" that ends a tag, reading on from `from`: a ">" inside a
    // quoted attribute value does not end it.
    Piece upToTagEnd(qsizetype from, Kind kind)
    {
        QChar quote;
        qsizetype quoted = 0;
        qsizetype i = from;
        for (; i < html_.size(); ++i) {
            const QChar c = html_[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                else
                    ++quoted;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                break;
            }
        }
        Piece piece = upTo(i < html_.size() ? i + 1 : -1, kind);
        piece.quoted = quoted;
        return piece;
    }

    Piece rawText()
    {
        const qsizetype end = html_.indexOf(QStringLiteral("</") + rawTextOf_, at_, Qt::CaseInsensitive);
        rawTextOf_.clear();
        return upTo(end, Kind::RawText);
    }

    QStringView html_;
    qsizetype at_ = 0;
    QString rawTextOf_;  // the element whose raw text comes next
};

// The elements open at a point of the HTML, innermost last, and how many of them are tables.
class OpenElements {
public:
    int depth() const { return int(names_.size()); }
    int tables() const { return tables_; }

    void open(const QString &name)
    {
        closeOmittedEnd(name);
        names_.append(name);
        if (name == u"table")
            ++tables_;
    }

    // Closes the innermost element of the name and those inside it; nothing when none is open.
    void close(const QString &name)
    {
        for (qsizetype i = names_.size() - 1; i >= 0; --i) {
            if (names_[i] != name)
                continue;
            while (names_.size() > i)
                pop();
            return;
        }
    }

private:
    // An element whose end tag may be left out ends where another of its kind begins.
    void closeOmittedEnd(const QString &name)
    {
        if (names_.isEmpty())
            return;
        const QString &last = names_.last();
        const bool cell = isOneOf(name, {u"td", u"th"}) && isOneOf(last, {u"td", u"th"});
        const bool term = isOneOf(name, {u"dt", u"dd"}) && isOneOf(last, {u"dt", u"dd"});
        const bool same = isOneOf(name, {u"p", u"li", u"tr", u"option"}) && last == name;
        if (cell || term || same)
            pop();
    }

    void pop()
    {
        if (names_.takeLast() == u"table")
            --tables_;
    }

    QList<QString> names_;
    int tables_ = 0;
};

}  // namespace

PastedHtml::Measure PastedHtml::measure(QStringView html)
{
    Measure measure;
    OpenElements open;
    HtmlReader reader(html);
    // Each piece weighs its length, a quoted attribute value's characters a QUOTED_PER_WEIGHT-th,
    // doubled for each table around it; past the bound it stops.
    const auto add = [&measure](qsizetype length, int tables) {
        if (tables >= 62 || length > ((kMaxWeight - measure.weight) >> tables))
            measure.weight = kMaxWeight + 1;
        else
            measure.weight += length << tables;
    };
    for (HtmlReader::Piece piece = reader.next();
         piece.kind != HtmlReader::Kind::Done && measure.weight <= kMaxWeight && measure.depth <= kMaxDepth;
         piece = reader.next()) {
        const qsizetype quotedWeight = (piece.quoted + QUOTED_PER_WEIGHT - 1) / QUOTED_PER_WEIGHT;
        add(piece.source.size() - piece.quoted + quotedWeight, open.tables());
        if (piece.kind == HtmlReader::Kind::StartTag && !piece.selfClosing && !isVoid(piece.name)) {
            open.open(piece.name);
            measure.depth = std::max(measure.depth, open.depth());
        } else if (piece.kind == HtmlReader::Kind::EndTag) {
            open.close(piece.name);
        }
    }
    return measure;
}

bool PastedHtml::importable(QStringView html)
{
    const Measure measured = measure(html);
    return measured.weight <= kMaxWeight && measured.depth <= kMaxDepth;
}

QString PastedHtml::plainText(QStringView html)
{
    // The text as it stands in the HTML, entities and all, with a <br> for each line break: HTML
    // without nesting, which Qt imports in one pass and turns into characters. The break between
    // two blocks, and the blank between two cells, go in only once text follows them.
    QString flat;
    flat.reserve(html.size());
    bool atLineStart = true;
    QString pending;  // what goes before the next text
    HtmlReader reader(html);
    for (HtmlReader::Piece piece = reader.next(); piece.kind != HtmlReader::Kind::Done; piece = reader.next()) {
        const bool start = piece.kind == HtmlReader::Kind::StartTag;
        if (piece.kind == HtmlReader::Kind::Text) {
            const bool blank = piece.source.trimmed().isEmpty();
            if (blank && (atLineStart || !pending.isEmpty()))
                continue;
            if (!blank) {
                flat += pending;
                pending.clear();
                atLineStart = false;
            }
            flat += piece.source.toString().replace(u'<', QStringLiteral("&lt;"));  // a "<" of the text
        } else if (start && piece.name == u"br") {
            flat += u"<br>";
            pending.clear();
            atLineStart = true;
        } else if (start && isOneOf(piece.name, {u"td", u"th"}) && !atLineStart && pending.isEmpty()) {
            pending = QStringLiteral(" ");
        } else if ((start || piece.kind == HtmlReader::Kind::EndTag) && isBlock(piece.name) && !atLineStart) {
            pending = QStringLiteral("<br>");
            atLineStart = true;
        }
    }
    return QTextDocumentFragment::fromHtml(flat).toPlainText();
}

}  // namespace platform
