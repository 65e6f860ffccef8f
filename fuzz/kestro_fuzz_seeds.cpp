// kestro-fuzz-seeds SOURCE_DIR OUT_DIR: writes the seed inputs of every harness into
// OUT_DIR/<harness>/, made from the project's own material: the sample texts of the bundle, gap
// markup in its forms, packages as the program saves them (binary and XML settings archives), and
// the Word template, packed without compression so that its parts stay visible to mutation; and,
// for the paste, the HTML documentation pages this machine has installed.

#include "fuzz_support.hpp"

#include "document/lx_kestro_document.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>

#include <plist/plist.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

const QStringList MARKUP = {
    QStringLiteral("Der _Hund/Hunde_ bellt [Tier] (2cr) laut."),
    QStringLiteral("_a_ _b/c/d_ _ e _ <Anhang> _x [h] (10cr)_\n\n\tZweiter   Absatz.\r\nDritter\u2028Satz."),
    QStringLiteral("Ein __ leerer und ein _offener Spalt.\n_Zeilen\nübergreifend_ ☐ \u2B1C\uFE0E _😀/ä_"),
    QStringLiteral("The [[nested] _gap_] (3 cr) and (4cr) and _x [a][b]_ end."),
};

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "kestro-fuzz-seeds: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

QStringList sample_texts(const QString &source)
{
    QStringList texts = MARKUP;
    QDirIterator it(source + QStringLiteral("/resources"), {QStringLiteral("*.txt")}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            texts << QString::fromUtf8(file.readAll());
    }
    return texts;
}

// The exercise harness takes each text setting from the front (ended by "\" and another
// character), numbers and switches from the back, and the text from what is between.
void exercise_seeds(const QString &out, const QStringList &texts)
{
    std::mt19937 random(1);
    int n = 0;
    for (const QString &text : texts) {
        for (int variant = 0; variant < 3; ++variant) {
            QByteArray input;
            for (int i = 0; i < 8; ++i)
                input += variant == 0 ? QByteArray("\\ ") : QByteArray("ab\\ ");
            input += text.toUtf8();
            for (int i = 0; i < 64; ++i)
                input += char(variant == 2 ? random() : 0x42);
            write(QStringLiteral("%1/exercise/seed-%2").arg(out).arg(n++), input);
        }
    }
}

QByteArray to_xml(const QByteArray &binary)
{
    plist_t root = nullptr;
    plist_from_bin(binary.constData(), uint32_t(binary.size()), &root);
    char *xml = nullptr;
    uint32_t length = 0;
    if (root)
        plist_to_xml(root, &xml, &length);
    QByteArray result(xml, qsizetype(length));
    std::free(xml);
    plist_free(root);
    return result;
}

void package_seeds(const QString &out, const QStringList &texts)
{
    int n = 0;
    for (qsizetype t = 0; t < texts.size(); ++t) {
        LXKestroDocument document;
        int i = int(t);
        for (LXConfigModel *model : {static_cast<LXConfigModel *>(document.text_processing_config()),
                                     static_cast<LXConfigModel *>(document.source_text_config())}) {
            for (const auto &[key, setting] : model->config_values()) {
                if (++i % 3 != 0)
                    continue;
                if (setting->datatype() == LXConfigObject::INTEGER)
                    setting->set_value(qint64(i % 5));
                else if (setting->datatype() == LXConfigObject::BOOLEAN)
                    setting->set_value(!setting->value().toBool());
                else
                    setting->set_value(QStringLiteral("Wert %1").arg(i));
            }
        }
        document.setString(texts[t]);
        const platform::FileWrapper package = document.fileWrapperOfType(LXKestroDocument::DOCUMENT_TYPE);
        const QByteArray index = package.member(QStringLiteral("index.plist"))->regularFileContents();
        const QByteArray content = package.member(QStringLiteral("content.md"))->regularFileContents();
        const QByteArray separator("\n--content.md--\n");
        write(QStringLiteral("%1/package/seed-%2").arg(out).arg(n++), index + separator + content);
        write(QStringLiteral("%1/package/seed-%2").arg(out).arg(n++), to_xml(index) + separator + content);
    }
}

// The Word template's parts, packed as they are ([Content_Types].xml first).
void docx_seeds(const QString &out, const QString &source)
{
    const QString folder = source + QStringLiteral("/resources/docx_templates/template_02");
    QStringList parts;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        parts << QDir(folder).relativeFilePath(it.next());
    std::sort(parts.begin(), parts.end(), [](const QString &a, const QString &b) {
        return (a == QStringLiteral("[Content_Types].xml")) != (b == QStringLiteral("[Content_Types].xml"))
                   ? a == QStringLiteral("[Content_Types].xml")
                   : a < b;
    });
    for (const bool compressed : {false, true}) {
        const QString path = QStringLiteral("%1/docx_template/seed-%2").arg(out).arg(compressed ? 1 : 0);
        QDir().mkpath(out + QStringLiteral("/docx_template"));
        int code = 0;
        zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        std::vector<QByteArray> keep;
        for (const QString &part : parts) {
            QFile file(folder + u'/' + part);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            keep.push_back(file.readAll());
            zip_source_t *bytes =
                zip_source_buffer(archive, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
            const zip_int64_t index = zip_file_add(archive, part.toUtf8().constData(), bytes, ZIP_FL_ENC_UTF_8);
            zip_set_file_compression(archive, zip_uint64_t(index), compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        }
        if (!archive || zip_close(archive) != 0) {
            std::fprintf(stderr, "kestro-fuzz-seeds: cannot pack %s\n", qPrintable(path));
            std::exit(1);
        }
    }
}

void rtf_seeds(const QString &out, const QStringList &texts)
{
    std::mt19937 random(2);
    for (int n = 0; n < 16; ++n) {
        QByteArray input;
        const QString &text = texts[n % texts.size()];
        for (int i = 0; i < 48; ++i)
            input += char(random());
        input += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        write(QStringLiteral("%1/rtf_writer/seed-%2").arg(out).arg(n), input);
    }
}

// A picture of `format` as Qt writes it; empty where this Qt writes no such picture.
QByteArray picture_bytes(const char *format)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    picture.save(&bytes, format);
    return bytes.data();
}

QString picture_in_html(const char *type, const QByteArray &bytes)
{
    return QStringLiteral("<p>Bild <img src=\"data:%1;base64,%2\"> Ende</p>")
        .arg(QLatin1String(type), QString::fromLatin1(bytes.toBase64()));
}

QByteArray svg_naming(const char *name)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                      "width=\"240\" height=\"120\"><image xlink:href=\"") +
           name + "\" width=\"240\" height=\"120\"/></svg>";
}

// Pictures carried in data: URLs: every raster format that is decoded (GIF by hand: Qt does not
// write it), SVG pictures, plain and naming a file and a device, and a scheme in capitals.
QStringList picture_seeds()
{
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\xff\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
                         "\x00\x02\x02\x44\x01\x00;",
                         35);
    QStringList html = {
        picture_in_html("image/png", picture_bytes("PNG")),
        picture_in_html("image/jpeg", picture_bytes("JPEG")),
        picture_in_html("image/gif", gif),
        picture_in_html("image/bmp", picture_bytes("BMP")),
        picture_in_html("image/svg+xml",
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"12\"><rect width=\"24\" "
                        "height=\"12\" fill=\"magenta\"/></svg>"),
        picture_in_html("image/svg+xml", svg_naming("/home/photo.png")),
        picture_in_html("image/svg+xml", svg_naming("/dev/zero")),
        QStringLiteral("<p>Bild <img src=\"DATA:image/png;base64,%1\"> Ende</p>")
            .arg(QString::fromLatin1(picture_bytes("PNG").toBase64())),
    };
    if (const QByteArray webp = picture_bytes("WEBP"); !webp.isEmpty())
        html << picture_in_html("image/webp", webp);
    return html;
}

// Real pages: the HTML documentation that Debian packages install, the largest page of each
// folder that holds some, up to kLongestPage (the fuzzer cuts its inputs shorter still; the replay
// reads them whole).
QList<QByteArray> documentation_pages()
{
    constexpr qint64 kLongestPage = 160 << 10;
    QMap<QString, QFileInfo> largest;
    QDirIterator it(QStringLiteral("/usr/share/doc"), {QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo page = it.nextFileInfo();
        QFileInfo &kept = largest[page.path()];
        if (page.size() <= kLongestPage && (!kept.exists() || page.size() > kept.size()))
            kept = page;
    }
    QList<QByteArray> pages;
    for (const QFileInfo &page : largest) {
        QFile file(page.filePath());
        if (page.exists() && file.open(QIODevice::ReadOnly))
            pages << file.readAll();
    }
    return pages;
}

// HTML as other programs put it on the clipboard (a page with headings, lists, a table, looks
// from elements and style attributes, a picture, real documentation pages), and HTML that once
// crashed or froze the paste: tables nested thousands deep behind bytes that hide them from a
// reader that guesses, elements nested in raw text, processing instructions, void elements, a page
// of line breaks, pictures named by files and devices, or carried in formats that name them.
void pasted_html_seeds(const QString &out)
{
    const QString tables = QStringLiteral("<table><tr><td>");
    const QString nested_b = QStringLiteral("<b>").repeated(80000);
    QStringList html = {
        QStringLiteral(
            "<html><head><title>T</title><style>p{color:red}</style></head><body><h1>Titel</h1>"
            "<p>Ein <b>fetter</b>, <i>schräger</i> und <u>unterstrichener</u> Satz &amp; mehr.</p>"
            "<ul><li>eins<li>zwei<ol><li>drei</ol></ul><table><caption>Wörter</caption><tr><th>de<th>en"
            "<tr><td>Hund<td>dog</table><pre>a  b\n c</pre><p><span style=\"font-weight:700\">fett</span>"
            "<b style=\"font-weight:normal\"><em>schräg</em></b><br>Bild <img src=\"data:image/png;base64,%1\">"
            "</p><p>m<sup>2</sup>, H<sub>2</sub>O, <b><i><u><sup>x<sub>y</sub></sup></u></i></b></p></body></html>")
            .arg(QString::fromLatin1(picture_bytes("PNG").toBase64())),
        QStringLiteral("< table>< tr>< td>").repeated(3000) + QStringLiteral("Tief"),
        QStringLiteral("<b x\">") + tables.repeated(3000) + QStringLiteral("Tief"),
        QStringLiteral("<tab'e>") + tables.repeated(3000) + QStringLiteral("Tief"),
        QStringLiteral("<!x\">") + tables.repeated(3000) + QStringLiteral("Tief"),
        QStringLiteral("</b x=\">") + tables.repeated(3000) + QStringLiteral("\">Tief"),
        QStringLiteral("<p>Text <b a\">") + tables.repeated(22) + QStringLiteral("Wort\">"),
        QStringLiteral("<script>") + nested_b + QStringLiteral("</script>Text"),
        QStringLiteral("<style>") + nested_b + QStringLiteral("</style>Text"),
        QStringLiteral("<title>") + nested_b + QStringLiteral("</title>Text"),
        QStringLiteral("<?x>").repeated(60000) + QStringLiteral("Text"),
        QStringLiteral("<wbr>").repeated(20000) + QStringLiteral("<input>").repeated(20000) +
            QStringLiteral("<option>").repeated(20000) + QStringLiteral("< b>").repeated(20000) +
            QStringLiteral("Text"),
        QStringLiteral("<br>").repeated(250000),
        QStringLiteral("<p>Bild: <img src=\"file:///home/notes.txt\"> <img src=\"/dev/zero\"> Ende</p>"),
    };
    html << picture_seeds();
    int n = 0;
    for (const QString &page : html)
        write(QStringLiteral("%1/pasted_html/seed-%2").arg(out).arg(n++), page.toUtf8());
    for (const QByteArray &page : documentation_pages())
        write(QStringLiteral("%1/pasted_html/seed-%2").arg(out).arg(n++), page);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kestro-fuzz-seeds SOURCE_DIR OUT_DIR\n");
        return 1;
    }
    fuzz::start_application();
    const QString source = QFile::decodeName(argv[1]);
    const QString out = QFile::decodeName(argv[2]);
    const QStringList texts = sample_texts(source);
    exercise_seeds(out, texts);
    package_seeds(out, texts);
    docx_seeds(out, source);
    rtf_seeds(out, texts);
    pasted_html_seeds(out);
    return 0;
}
