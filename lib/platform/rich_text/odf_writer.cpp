#include "odf_writer.hpp"

#include "frame_walk.hpp"
#include "platform/foundation/logging.hpp"
#include "sealed_text_document.hpp"
#include "stated_fonts.hpp"

#include <QBuffer>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextList>
#include <QTextTable>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>
#include <zip.h>

namespace platform {

namespace {

const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kDrawNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString kStyleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");

constexpr const char *kContent = "content.xml";
// The room a list item's bullet or number takes before its text.
constexpr double kListLabelMillimetres = 5.0;

// The member `name` of the archive.
std::optional<QByteArray> member(const QByteArray &archive, const char *name)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    zip_t *zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!zip) {
        if (source)
            zip_source_free(source);
        return std::nullopt;
    }
    std::optional<QByteArray> bytes;
    zip_stat_t stat;
    zip_file_t *file = zip_stat(zip, name, 0, &stat) == 0 ? zip_fopen(zip, name, 0) : nullptr;
    if (file && (stat.valid & ZIP_STAT_SIZE)) {
        QByteArray read(qsizetype(stat.size), Qt::Uninitialized);
        if (zip_fread(file, read.data(), stat.size) == zip_int64_t(stat.size))
            bytes = std::move(read);
    }
    if (file)
        zip_fclose(file);
    zip_discard(zip);
    return bytes;
}

// The archive with its member `name` replaced by `bytes`, compressed.
std::optional<QByteArray> replaced(const QByteArray &archive, const char *name, const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // An archive that is written to takes its buffer over and frees it (with free()), however it
    // was made: it gets one of its own.
    void *owned = std::malloc(std::size_t(std::max<qsizetype>(archive.size(), 1)));
    if (!owned)
        return std::nullopt;
    std::memcpy(owned, archive.constData(), std::size_t(archive.size()));
    zip_source_t *source = zip_source_buffer_create(owned, zip_uint64_t(archive.size()), 1, &error);
    if (!source)
        std::free(owned);
    zip_t *zip = source ? zip_open_from_source(source, 0, &error) : nullptr;
    zip_error_fini(&error);
    if (!zip) {
        if (source)
            zip_source_free(source);
        return std::nullopt;
    }
    // The written archive goes into the source, which outlives the archive.
    zip_source_keep(source);
    const zip_int64_t index = zip_name_locate(zip, name, 0);
    zip_source_t *content =
        index >= 0 ? zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0) : nullptr;
    // Once replaced, the archive owns the new member's source.
    const bool put = content && zip_file_replace(zip, zip_uint64_t(index), content, 0) == 0;
    if (content && !put)
        zip_source_free(content);
    if (!put || zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0 || zip_close(zip) != 0) {
        zip_discard(zip);
        zip_source_free(source);
        return std::nullopt;
    }
    std::optional<QByteArray> written;
    zip_stat_t stat;
    if (zip_source_open(source) == 0) {
        if (zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
            QByteArray read(qsizetype(stat.size), Qt::Uninitialized);
            if (zip_source_read(source, read.data(), stat.size) == zip_int64_t(stat.size))
                written = std::move(read);
        }
        zip_source_close(source);
    }
    zip_source_free(source);
    return written;
}

// Qt's content.xml written again with its paragraphs held as the text holds them. Qt writes every
// block as one paragraph, in the text's order, and each table with its columns and each cell's
// looks ahead of the cell's first paragraph; the walk of the text takes each from Qt's content as
// it comes to it and leaves out everything between them.
class Content {
public:
    Content(const QTextDocument &document, const QByteArray &qtContent) : reader_(qtContent), writer_(&mended_)
    {
        ok_ = copyHead();
        if (ok_)
            writeChildren(document.rootFrame()->begin());
        closeLists();
        ok_ = ok_ && copyTail();
    }

    std::optional<QByteArray> mended() const { return ok_ ? std::optional(mended_) : std::nullopt; }

private:
    struct OpenList {
        const QTextList *list;  // none for a level in between, which has no items of its own
        int level;
        bool itemOpen;
    };

    bool isText(QStringView name) const { return reader_.namespaceUri() == kTextNs && reader_.name() == name; }
    bool isTable(QStringView name) const { return reader_.namespaceUri() == kTableNs && reader_.name() == name; }
    bool isParagraph() const { return isText(u"p") || isText(u"h"); }
    bool atOfficeText() const { return reader_.namespaceUri() == kOfficeNs && reader_.name() == u"text"; }

    // The next token, or the one held back; false at the end or on an error.
    bool next()
    {
        if (held_)
            held_ = false;
        else
            reader_.readNext();
        return !reader_.atEnd() && !reader_.hasError();
    }

    // Reads on to the next start of an element `wanted` approves of, within the body's text.
    template <typename Wanted>
    bool advance(Wanted wanted)
    {
        for (;;) {
            if (!next())
                return false;
            if (reader_.isEndElement() && atOfficeText())
                return false;
            if (reader_.isStartElement() && wanted())
                return true;
        }
    }

    void copyStart()
    {
        for (const QXmlStreamNamespaceDeclaration &declaration : reader_.namespaceDeclarations())
            writer_.writeNamespace(declaration.namespaceUri().toString(), declaration.prefix().toString());
        writer_.writeStartElement(reader_.namespaceUri().toString(), reader_.name().toString());
        writer_.writeAttributes(reader_.attributes());
    }

    void copyToken()
    {
        if (reader_.isStartElement())
            copyStart();
        else
            writer_.writeCurrentToken(reader_);
    }

    // Everything up to the body's text, its start included; the names of the styles on the way.
    bool copyHead()
    {
        while (!reader_.atEnd()) {
            reader_.readNext();
            if (reader_.hasError())
                return false;
            if (reader_.isStartElement()) {
                const QStringView name = reader_.attributes().value(kStyleNs, QStringLiteral("name"));
                if (!name.isEmpty())
                    styles_.insert(name.toString());
            }
            if (reader_.isStartElement() && reader_.namespaceUri() == kStyleNs &&
                reader_.name() == u"list-level-properties")
                copyListLevel();
            else
                copyToken();
            if (reader_.isStartElement() && atOfficeText())
                return true;
        }
        return false;
    }

    // A list level's looks, its label given room: Qt gives the label none (no minimum width), so
    // a reader sets the item's text right against its bullet or number. The label takes the
    // room before the item's text, which stays where Qt puts it.
    void copyListLevel()
    {
        const QXmlStreamAttributes attributes = reader_.attributes();
        if (attributes.hasAttribute(kTextNs, QStringLiteral("min-label-width"))) {
            copyStart();
            return;
        }
        writer_.writeStartElement(reader_.namespaceUri().toString(), reader_.name().toString());
        static const QRegularExpression millimetres(QStringLiteral("^([0-9.]+)mm$"));
        double text = 0;
        for (const QXmlStreamAttribute &attribute : attributes) {
            if (attribute.namespaceUri() == kTextNs && attribute.name() == u"space-before") {
                const QRegularExpressionMatch before = millimetres.match(attribute.value());
                text = before.hasMatch() ? before.captured(1).toDouble() : 0;
            } else {
                writer_.writeAttribute(attribute);
            }
        }
        const double label = std::min(text, kListLabelMillimetres);
        writer_.writeAttribute(kTextNs, QStringLiteral("space-before"), QStringLiteral("%1mm").arg(text - label));
        writer_.writeAttribute(kTextNs, QStringLiteral("min-label-width"), QStringLiteral("%1mm").arg(label));
    }

    // The body's text ends: nothing of it may be left but what held the paragraphs.
    bool copyTail()
    {
        for (;;) {
            if (!next())
                return false;
            if (reader_.isStartElement() && (isParagraph() || isTable(u"table")))
                return false;
            if (reader_.isEndElement() && atOfficeText())
                break;
        }
        writer_.writeEndElement();
        while (!reader_.atEnd()) {
            reader_.readNext();
            if (reader_.hasError())
                return false;
            if (!reader_.isEndDocument())
                copyToken();
        }
        writer_.writeEndDocument();
        return true;
    }

    void writeChildren(QTextFrame::iterator child)
    {
        walkFrame(
            child,
            [this](const QTextTable &table) {
                closeLists();
                writeTable(table);
                return ok_;
            },
            [this](const QTextBlock &block) {
                writeBlock(block);
                return ok_;
            });
    }

    void writeBlock(const QTextBlock &block)
    {
        if (const QTextList *list = block.textList())
            openItem(*list);
        else
            closeLists();
        copyParagraph(block);
    }

    // A list's item, in the item of the list it stands in; the item stays open for the lists
    // that stand in it.
    void openItem(const QTextList &list)
    {
        const int level = std::max(list.format().indent(), 1);
        // Deeper lists end, and another list at the item's own level.
        while (!lists_.empty() && lists_.back().list != &list && lists_.back().level >= level)
            closeList();
        if (lists_.empty() || lists_.back().list != &list) {
            for (int between = lists_.empty() ? 1 : lists_.back().level + 1; between < level; ++between) {
                writer_.writeStartElement(kTextNs, QStringLiteral("list"));
                writer_.writeStartElement(kTextNs, QStringLiteral("list-item"));
                lists_.push_back({nullptr, between, true});
            }
            writer_.writeStartElement(kTextNs, QStringLiteral("list"));
            const QString style = QStringLiteral("L%1").arg(list.formatIndex());
            if (styles_.contains(style))
                writer_.writeAttribute(kTextNs, QStringLiteral("style-name"), style);
            lists_.push_back({&list, level, false});
        }
        if (lists_.back().itemOpen)
            writer_.writeEndElement();
        writer_.writeStartElement(kTextNs, QStringLiteral("list-item"));
        lists_.back().itemOpen = true;
    }

    void closeList()
    {
        if (lists_.back().itemOpen)
            writer_.writeEndElement();
        writer_.writeEndElement();
        lists_.pop_back();
    }

    void closeLists()
    {
        while (!lists_.empty())
            closeList();
    }

    // Qt's paragraph of the block: a heading's as a heading, each picture's frame named apart.
    void copyParagraph(const QTextBlock &block)
    {
        if (!advance([this] { return isParagraph(); })) {
            ok_ = false;
            return;
        }
        const int heading = block.blockFormat().headingLevel();
        if (heading > 0) {
            writer_.writeStartElement(kTextNs, QStringLiteral("h"));
            writer_.writeAttributes(reader_.attributes());
            writer_.writeAttribute(kTextNs, QStringLiteral("outline-level"), QString::number(std::min(heading, 10)));
        } else {
            copyStart();
        }
        for (int depth = 1; depth > 0;) {
            reader_.readNext();
            if (reader_.atEnd() || reader_.hasError()) {
                ok_ = false;
                return;
            }
            if (reader_.isStartElement()) {
                ++depth;
                if (reader_.namespaceUri() == kDrawNs && reader_.name() == u"frame") {
                    writer_.writeStartElement(kDrawNs, QStringLiteral("frame"));
                    for (const QXmlStreamAttribute &attribute : reader_.attributes()) {
                        if (attribute.namespaceUri() != kDrawNs || attribute.name() != u"name")
                            writer_.writeAttribute(attribute);
                    }
                    writer_.writeAttribute(kDrawNs, QStringLiteral("name"),
                                           QStringLiteral("Picture %1").arg(++frames_));
                    continue;
                }
            } else if (reader_.isEndElement()) {
                --depth;
            }
            copyToken();
        }
    }

    void writeTable(const QTextTable &table)
    {
        if (!advance([this] { return isTable(u"table"); })) {
            ok_ = false;
            return;
        }
        copyStart();
        // Qt's columns, with their widths.
        for (;;) {
            reader_.readNext();
            if (reader_.isStartElement() && isTable(u"table-column")) {
                copyStart();
            } else if (reader_.isEndElement() && isTable(u"table-column")) {
                writer_.writeEndElement();
            } else if (!reader_.isWhitespace()) {
                held_ = true;
                break;
            }
        }
        for (int row = 0; ok_ && row < table.rows(); ++row) {
            writer_.writeStartElement(kTableNs, QStringLiteral("table-row"));
            for (int column = 0; ok_ && column < table.columns(); ++column)
                writeCell(table, row, column);
            writer_.writeEndElement();
        }
        writer_.writeEndElement();
    }

    void writeCell(const QTextTable &table, int row, int column)
    {
        const QTextTableCell cell = table.cellAt(row, column);
        if (cell.row() != row || cell.column() != column) {
            writer_.writeEmptyElement(kTableNs, QStringLiteral("covered-table-cell"));
            return;
        }
        if (!advance([this] { return isTable(u"table-cell"); })) {
            ok_ = false;
            return;
        }
        copyStart();
        std::vector<OpenList> outer = std::exchange(lists_, {});
        writeChildren(cell.begin());
        closeLists();
        lists_ = std::move(outer);
        writer_.writeEndElement();
    }

    QXmlStreamReader reader_;
    bool held_ = false;  // the token read last is still to be looked at
    QByteArray mended_;
    QXmlStreamWriter writer_;
    QSet<QString> styles_;
    std::vector<OpenList> lists_;
    int frames_ = 0;
    bool ok_ = false;
};

}  // namespace

QByteArray OdfWriter::write(const QTextDocument &document)
{
    const std::unique_ptr<SealedTextDocument> stated = SealedTextDocument::copyOf(document);
    stateFonts(*stated);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "ODF");
    writer.write(stated.get());
    QByteArray qtOdf = buffer.data();
    const std::optional<QByteArray> content = member(qtOdf, kContent);
    const std::optional<QByteArray> mended = content ? Content(*stated, *content).mended() : std::nullopt;
    const std::optional<QByteArray> odf = mended ? replaced(qtOdf, kContent, *mended) : std::nullopt;
    if (odf)
        return *odf;
    qCWarning(platformLog) << "The office text of a copy is written as Qt writes it: its content could not be mended.";
    return qtOdf;
}

}  // namespace platform
