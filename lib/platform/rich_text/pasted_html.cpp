#include "pasted_html.hpp"

#include "pasted_html_writer.hpp"
#include "pasted_text_writer.hpp"

#include <QByteArrayView>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <gumbo.h>
#include <optional>
#include <vector>

namespace platform {

namespace {

using Look = PastedContentSink::Look;
using BlockKind = PastedContentSink::BlockKind;
using Gap = PastedContentSink::Gap;
using Script = PastedContentSink::Script;

const GumboVector *childrenOf(const GumboNode *node)
{
    if (node->type == GUMBO_NODE_DOCUMENT)
        return &node->v.document.children;
    if (node->type == GUMBO_NODE_ELEMENT)
        return &node->v.element.children;
    return nullptr;
}

QByteArrayView attribute(const GumboElement &element, const char *name)
{
    const GumboAttribute *found = gumbo_get_attribute(&element.attributes, name);
    return found ? QByteArrayView(found->value) : QByteArrayView();
}

// An integer attribute as a browser reads it (blanks, a sign, digits, and whatever follows them
// left), held within a billion either way; none without digits.
std::optional<int> integer(QByteArrayView value)
{
    constexpr qint64 largest = 1000000000;
    QByteArrayView rest = value.trimmed();
    const bool negative = rest.startsWith('-');
    if (negative || rest.startsWith('+'))
        rest = rest.sliced(1);
    qint64 number = 0;
    qsizetype digits = 0;
    for (; digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9'; ++digits)
        number = std::min(number * 10 + (rest[digits] - '0'), largest);
    if (digits == 0)
        return std::nullopt;
    return int(negative ? -number : number);
}

// The look a style attribute gives: its font-weight, font-style, text-decoration and a raised or
// lowered vertical-align (which the baseline ends).
Look styled(Look look, QByteArrayView style)
{
    for (const QByteArrayView declaration : QByteArray::fromRawData(style.data(), style.size()).split(';')) {
        const qsizetype colon = declaration.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray property = declaration.first(colon).trimmed().toByteArray().toLower();
        QByteArray value = declaration.sliced(colon + 1).trimmed().toByteArray().toLower();
        if (value.endsWith("!important"))
            value = value.chopped(10).trimmed();
        if (property == "font-weight") {
            bool number = false;
            const int weight = value.toInt(&number);
            look.bold = number ? weight >= 600 : value == "bold" || value == "bolder";
        } else if (property == "font-style") {
            look.italic = value.startsWith("italic") || value.startsWith("oblique");
        } else if (property == "text-decoration" || property == "text-decoration-line") {
            look.underline = value.contains("underline");
        } else if (property == "vertical-align") {
            if (value == "super")
                look.script = Script::Super;
            else if (value == "sub")
                look.script = Script::Sub;
            else if (value == "baseline")
                look.script = Script::Normal;
        }
    }
    return look;
}

Look lookOf(GumboTag tag, Look look)
{
    switch (tag) {
    case GUMBO_TAG_B:
    case GUMBO_TAG_STRONG:
        look.bold = true;
        break;
    case GUMBO_TAG_I:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_CITE:
    case GUMBO_TAG_DFN:
    case GUMBO_TAG_VAR:
        look.italic = true;
        break;
    case GUMBO_TAG_U:
    case GUMBO_TAG_INS:
        look.underline = true;
        break;
    case GUMBO_TAG_SUP:
        look.script = Script::Super;
        break;
    case GUMBO_TAG_SUB:
        look.script = Script::Sub;
        break;
    default:
        break;
    }
    return look;
}

// Elements whose content a worksheet does not show.
bool isLeftOut(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_AUDIO:
    case GUMBO_TAG_VIDEO:
    case GUMBO_TAG_CANVAS:
    case GUMBO_TAG_MAP:
    case GUMBO_TAG_DATALIST:
    case GUMBO_TAG_COLGROUP:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_SVG:
        return true;
    default:
        return false;
    }
}

// Elements that stand on lines of their own.
bool isBlock(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_LEGEND:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_OPTGROUP:
    case GUMBO_TAG_OPTION:
    case GUMBO_TAG_BODY:
        return true;
    default:
        return false;
    }
}

bool isPreformatted(GumboTag tag)
{
    return tag == GUMBO_TAG_PRE || tag == GUMBO_TAG_LISTING || tag == GUMBO_TAG_XMP || tag == GUMBO_TAG_PLAINTEXT;
}

int headingOf(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_H1:
        return 1;
    case GUMBO_TAG_H2:
        return 2;
    case GUMBO_TAG_H3:
        return 3;
    case GUMBO_TAG_H4:
        return 4;
    case GUMBO_TAG_H5:
        return 5;
    case GUMBO_TAG_H6:
        return 6;
    default:
        return 0;
    }
}

bool isList(GumboTag tag)
{
    return tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL || tag == GUMBO_TAG_MENU || tag == GUMBO_TAG_DIR;
}

// Blocks that are paragraphs of a text, which a blank line sets apart in plain text (a list or a
// table as a whole); other blocks stand on lines of their own.
bool isParagraph(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_TABLE:
        return true;
    default:
        return headingOf(tag) || isPreformatted(tag) || isList(tag);
    }
}

// The tree walked in document order with a stack of its own: each element's content goes to the
// sink in the element's look, inside the structure the bounds let the sink write.
class Walk {
public:
    Walk(PastedContentSink &sink, int maxTableDepth, int maxListDepth, bool pictures)
        : sink_(sink), maxTableDepth_(maxTableDepth), maxListDepth_(maxListDepth), pictures_(pictures)
    {
    }

    void run(const GumboNode *document)
    {
        Frame top;
        top.node = document;
        frames_.push_back(top);
        while (!frames_.empty() && !sink_.abandoned()) {
            Frame &top = frames_.back();
            const GumboVector *children = childrenOf(top.node);
            if (children && top.next < children->length)
                visit(static_cast<const GumboNode *>(children->data[top.next++]));
            else
                leave();
        }
        sink_.finish();
    }

private:
    // What an element is in what is written, and so what its end writes. The structural ones are
    // tables, rows and cells (flat ones: a row written as a line, its cells side by side) and
    // lists and their items.
    enum class Role { Through, Block, List, Item, Table, Row, Cell, Caption, FlatTable, FlatRow, FlatCell };
    struct Frame {
        const GumboNode *node = nullptr;
        unsigned next = 0;  // the next child to visit
        Role role = Role::Through;
        Look look;
        BlockKind kind;       // of the blocks its content opens
        Gap gap = Gap::Line;  // of a block, a list or a table: what sets it apart in plain text
        bool preformatted = false;
        bool shown = true;          // false in a table or row outside its cells, where nothing shows
        bool header = false;        // of a cell: a header cell
        int cells = 0;              // of a row: the cells written (of a flat row, all of them)
        bool lastCellOpen = false;  // of a row: its last cell takes the cells past kMaxColumns
        bool lastCellHeader = false;
    };

    static bool isStructure(Role role) { return role != Role::Through && role != Role::Block; }

    // The innermost structure around the content; Through at the top.
    Role around() const { return structure_.empty() ? Role::Through : frames_[structure_.back()].role; }
    Frame &aroundFrame() { return frames_[structure_.back()]; }

    void visit(const GumboNode *node)
    {
        const Frame &parent = frames_.back();
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            // What the parser leaves in a table outside its cells (it moves the rest before the
            // table) is white space a browser does not show, even in preformatted text.
            if (!parent.shown)
                break;
            buffer_ = QString::fromUtf8(node->v.text.text);
            sink_.text(buffer_, parent.look, parent.preformatted);
            break;
        case GUMBO_NODE_ELEMENT:
            enter(node);
            break;
        default:
            break;  // comments, templates
        }
    }

    void enter(const GumboNode *node)
    {
        const GumboElement &element = node->v.element;
        if (element.tag_namespace == GUMBO_NAMESPACE_SVG || isLeftOut(element.tag) ||
            gumbo_get_attribute(&element.attributes, "hidden"))
            return;
        Frame frame = frames_.back();
        frame.node = node;
        frame.next = 0;
        frame.role = Role::Through;
        frame.look = lookOf(element.tag, frame.look);
        frame.cells = 0;
        frame.lastCellOpen = false;
        frame.gap = gapOf(element.tag);
        if (const QByteArrayView style = attribute(element, "style"); !style.isEmpty())
            frame.look = styled(frame.look, style);
        if (element.tag_namespace == GUMBO_NAMESPACE_HTML && !place(element.tag, frame))
            return;
        frames_.push_back(frame);
        if (isStructure(frame.role))
            structure_.push_back(frames_.size() - 1);
    }

    // Writes what the element begins with and gives its frame its role; false for an element
    // without content (a line break, a picture), which needs no frame.
    bool place(GumboTag tag, Frame &frame)
    {
        switch (tag) {
        case GUMBO_TAG_BR:
            sink_.lineBreak();
            return false;
        case GUMBO_TAG_IMG:
        case GUMBO_TAG_IMAGE:
            picture(frame.node->v.element);
            return false;
        case GUMBO_TAG_HR:
            sink_.boundary(frame.kind, frame.gap);
            return false;
        case GUMBO_TAG_LI:
            item(frame);
            return true;
        case GUMBO_TAG_TABLE:
            table(frame);
            frame.shown = false;
            return true;
        case GUMBO_TAG_TR:
            row(frame);
            frame.shown = false;
            return true;
        case GUMBO_TAG_CAPTION:
            caption(frame);
            frame.shown = true;
            return true;
        case GUMBO_TAG_TD:
        case GUMBO_TAG_TH:
            cell(tag == GUMBO_TAG_TH, frame);
            frame.shown = true;
            return true;
        default:
            break;
        }
        if (isList(tag)) {
            list(tag == GUMBO_TAG_OL, frame);
        } else if (headingOf(tag) || isPreformatted(tag) || isBlock(tag)) {
            frame.kind = BlockKind{headingOf(tag), isPreformatted(tag)};
            frame.preformatted = frame.preformatted || isPreformatted(tag);
            block(frame);
        }
        return true;
    }

    // Inside a list or table, what stands apart stands on a line of its own: the list or table
    // is one paragraph of the text.
    Gap gapOf(GumboTag tag) const { return structure_.empty() && isParagraph(tag) ? Gap::Paragraph : Gap::Line; }

    void block(Frame &frame)
    {
        frame.role = Role::Block;
        sink_.boundary(frame.kind, frame.gap);
    }

    void list(bool ordered, Frame &frame)
    {
        const Role outside = around();
        if (listDepth_ >= maxListDepth_ || outside == Role::Table || outside == Role::Row) {
            block(frame);
            return;
        }
        frame.role = Role::List;
        ++listDepth_;
        sink_.boundary(frame.kind, frame.gap);
        sink_.beginList(ordered, integer(attribute(frame.node->v.element, "start")).value_or(1));
    }

    void item(Frame &frame)
    {
        if (around() != Role::List) {
            block(frame);
            return;
        }
        frame.role = Role::Item;
        sink_.beginItem(integer(attribute(frame.node->v.element, "value")));
    }

    void table(Frame &frame)
    {
        const Role outside = around();
        if (tableDepth_ >= maxTableDepth_ ||
            (outside != Role::Through && outside != Role::Cell && outside != Role::Caption)) {
            block(frame);
            frame.role = Role::FlatTable;
            return;
        }
        frame.role = Role::Table;
        ++tableDepth_;
        sink_.beginTable();
    }

    void row(Frame &frame)
    {
        if (around() != Role::Table) {
            block(frame);
            frame.role = Role::FlatRow;
            return;
        }
        frame.role = Role::Row;
        sink_.beginRow();
    }

    // A table's caption, a row of one cell above its rows.
    void caption(Frame &frame)
    {
        if (around() != Role::Table) {
            block(frame);
            return;
        }
        frame.role = Role::Caption;
        sink_.beginRow();
        sink_.beginCell(false);
    }

    void cell(bool header, Frame &frame)
    {
        if (around() == Role::FlatRow) {
            frame.role = Role::FlatCell;
            sink_.beginLineCell(aroundFrame().cells++ == 0);
            return;
        }
        if (around() != Role::Row || aroundFrame().cells >= PastedHtml::kMaxColumns) {
            sink_.separator();
            return;
        }
        Frame &row = aroundFrame();
        ++row.cells;
        row.lastCellHeader = header;
        frame.role = Role::Cell;
        frame.header = header;
        sink_.beginCell(header);
    }

    void leave()
    {
        const Frame frame = frames_.back();
        frames_.pop_back();
        if (isStructure(frame.role))
            structure_.pop_back();
        const BlockKind outside = frames_.empty() ? BlockKind() : frames_.back().kind;
        switch (frame.role) {
        case Role::Through:
            break;
        case Role::Block:
        case Role::FlatTable:
        case Role::FlatRow:
            sink_.boundary(outside, frame.gap);
            break;
        case Role::List:
            --listDepth_;
            sink_.endList();
            sink_.boundary(outside, frame.gap);
            break;
        case Role::Item:
            sink_.endItem();
            break;
        case Role::Table:
            --tableDepth_;
            sink_.endTable();
            break;
        case Role::Row:
            if (frame.lastCellOpen)
                sink_.endCell(frame.lastCellHeader);
            sink_.endRow();
            break;
        case Role::Caption:
            sink_.endCell(false);
            sink_.endRow();
            break;
        case Role::FlatCell:
            sink_.endLineCell();
            break;
        case Role::Cell:
            // The row's last cell stays open for the cells past the bound.
            if (aroundFrame().cells >= PastedHtml::kMaxColumns)
                aroundFrame().lastCellOpen = true;
            else
                sink_.endCell(frame.header);
            break;
        }
    }

    void picture(const GumboElement &element)
    {
        if (!pictures_)
            return;
        const QString source = QString::fromUtf8(attribute(element, "src")).trimmed();
        if (!source.isEmpty())
            sink_.picture(admits(source) ? source : SealedTextDocument::placeholderUrl());
    }

    // Whether the picture of `source` is carried in it and within the bounds.
    bool admits(const QString &source)
    {
        if (!source.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            return false;
        if (pictures_seen_.contains(source))
            return true;
        const QSize size = SealedTextDocument::inlineImageSize(QUrl(source));
        const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
        if (pixels == 0 || pixels > SealedTextDocument::kMaxImagePixels ||
            pixels > PastedHtml::kMaxPicturePixels - pixels_)
            return false;
        pixels_ += pixels;
        pictures_seen_.insert(source);
        return true;
    }

    PastedContentSink &sink_;
    const int maxTableDepth_;
    const int maxListDepth_;
    const bool pictures_;
    std::vector<Frame> frames_;
    std::vector<std::size_t> structure_;  // the frames of structure, innermost last
    int tableDepth_ = 0;
    int listDepth_ = 0;
    QString buffer_;
    QSet<QString> pictures_seen_;
    qint64 pixels_ = 0;
};

}  // namespace

PastedHtml::PastedHtml(QStringView html) : tree_(html.toUtf8()) {}

int PastedHtml::tablesAround(const QTextCursor &cursor)
{
    int tables = 0;
    for (QTextFrame *frame = cursor.currentFrame(); frame; frame = frame->parentFrame())
        tables += qobject_cast<QTextTable *>(frame) != nullptr;
    return tables;
}

int PastedHtml::tableDepth(const QTextDocument &document)
{
    int deepest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        deepest = std::max(deepest, tablesAround(QTextCursor(block)));
    return deepest;
}

PastedHtml::Rewritten PastedHtml::html(qsizetype maxLength, int tablesAround) const
{
    if (!isReadable())
        return {};
    PastedHtmlWriter sink(maxLength);
    Walk(sink, std::max(0, kMaxTableDepth - tablesAround), kMaxListDepth, true).run(tree_.document());
    if (sink.abandoned())
        return {Outcome::TooManyElements, {}, sink.length()};
    if (sink.full())
        return {Outcome::TooLong, {}, sink.length()};
    return {Outcome::Written, sink.take(), sink.length()};
}

PastedHtml::Rewritten PastedHtml::text(qsizetype maxLength) const
{
    if (!isReadable())
        return {};
    PastedTextWriter sink(maxLength);
    Walk(sink, 0, kMaxListDepth, false).run(tree_.document());
    if (sink.full())
        return {Outcome::TooLong, {}, sink.length()};
    return {Outcome::Written, sink.take(), sink.length()};
}

}  // namespace platform
