#pragma once
// The real programs our exports are read back with (LibreOffice, poppler's pdftotext, pdffonts and
// pdftoppm, python-docx), and what the tests ask of them. A missing reader skips the test with a
// message, except in CI (CI=true), where it fails it.

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <optional>

namespace export_readers {

inline std::optional<QString> reader(const QString &program)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (!path.isEmpty())
        return path;
    return std::nullopt;
}

// The Debian interpreter, when it can import the module (python3-docx is installed for it).
inline std::optional<QString> python_with(const QString &module)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import ") + module});
    if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
        return python;
    return std::nullopt;
}

#define REQUIRE_FOUND(var, found, what)                                                                                \
    const std::optional<QString> var = found;                                                                          \
    if (!(var)) {                                                                                                      \
        if (qEnvironmentVariable("CI") == QLatin1String("true"))                                                       \
            FAIL() << (what) << " is missing (make deps installs it)";                                                 \
        GTEST_SKIP() << (what) << " is missing: install it (make deps) to check the output";                           \
    }

// REQUIRE_READER(soffice, "soffice"): the path of the program in `soffice`.
#define REQUIRE_READER(var, program) REQUIRE_FOUND(var, export_readers::reader(QStringLiteral(program)), program)
// REQUIRE_PYTHON_MODULE(python, "docx"): the interpreter that imports the module.
#define REQUIRE_PYTHON_MODULE(var, module)                                                                             \
    REQUIRE_FOUND(var, export_readers::python_with(QStringLiteral(module)), "the Python module " module)

// Runs the program and returns its standard output; a failure to run or a non-zero status is a
// test failure.
inline QString run(const QString &program, const QStringList &arguments, int timeout_ms = 120000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeout_ms) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// LibreOffice in a profile of its own (one per test process: a first start makes it).
class LibreOffice {
public:
    explicit LibreOffice(QString soffice) : soffice_(std::move(soffice)) {}

    // Converts every file into `folder` with the filter ("pdf", "docx:MS Word 2007 XML",
    // "txt:Text (encoded):UTF8") and returns the converted files' paths, in order; with an input
    // filter ("HTML (StarWriter)": HTML read into a text, as a paste is), the files are read by it.
    QStringList convert(const QStringList &files, const QString &filter, const QString &folder,
                        const QString &input_filter = {}) const
    {
        QStringList arguments{QStringLiteral("-env:UserInstallation=") +
                                  QUrl::fromLocalFile(profile().path()).toString(),
                              QStringLiteral("--headless"),
                              QStringLiteral("--convert-to"),
                              filter,
                              QStringLiteral("--outdir"),
                              folder};
        if (!input_filter.isEmpty())
            arguments << QStringLiteral("--infilter=") + input_filter;
        run(soffice_, arguments + files, 300000);
        const QString suffix = filter.section(QLatin1Char(':'), 0, 0);
        QStringList converted;
        for (const QString &file : files) {
            converted << QDir(folder).filePath(QFileInfo(file).completeBaseName() + QLatin1Char('.') + suffix);
            EXPECT_TRUE(QFileInfo::exists(converted.back())) << "LibreOffice did not convert " << file.toStdString();
        }
        return converted;
    }
    QString convert(const QString &file, const QString &filter, const QString &folder) const
    {
        return convert(QStringList{file}, filter, folder).value(0);
    }

private:
    static const QTemporaryDir &profile()
    {
        static const QTemporaryDir folder;
        return folder;
    }
    QString soffice_;
};

// The fonts a PDF embeds, by name, without the subset tag ("DejaVuSans-Bold").
inline QStringList pdf_fonts(const QString &pdffonts, const QString &pdf)
{
    QStringList fonts;
    const QStringList lines = run(pdffonts, {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i)  // after the heading and its rule
        fonts << lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).section(QLatin1Char('+'), -1);
    return fonts;
}

// A font of symbols in place of letters: what a reader draws text in when a document names one
// for it ("Symbol", "OpenSymbol", "StandardSymbolsPS", the dingbat fonts).
inline bool is_symbol_font(const QString &name)
{
    static const QRegularExpression symbol(
        QStringLiteral("^(Open)?Symbol(MT|PS)?$|StandardSymbol|Wingding|Webding|Dingbat"),
        QRegularExpression::CaseInsensitiveOption);
    return symbol.match(name).hasMatch();
}

// The text lines of a PDF as pdftotext -layout lays them out, white space simplified, empty lines
// left out, and each check box written as "☐" (whatever the glyph it was drawn with) with one
// space after it and after a check mark: pdftotext guesses word gaps from glyph widths, and a box
// drawn in a fallback font of another width may lose the space behind it.
inline QString with_plain_boxes(QString text)
{
    static const QRegularExpression mark_and_gap(QStringLiteral("([\\x{2610}\\x{2713}])\\s*"));
    text.remove(QChar(0xFE0E));
    text.replace(QChar(0x2B1C), QChar(0x2610));
    return text.replace(mark_and_gap, QStringLiteral("\\1 "));
}
inline QStringList pdf_lines(const QString &pdftotext, const QString &pdf)
{
    QStringList lines;
    const QString text = run(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                         pdf, QStringLiteral("-")});
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\\n\\f]")))) {
        const QString simple = with_plain_boxes(line).simplified();
        if (!simple.isEmpty())
            lines << simple;
    }
    return lines;
}

// The text lines of each page of a PDF, as pdf_lines gives them: pdftotext ends every page with
// a form feed.
inline QList<QStringList> pdf_pages(const QString &pdftotext, const QString &pdf)
{
    QList<QStringList> pages;
    const QString text = run(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                         pdf, QStringLiteral("-")});
    QStringList page_texts = text.split(QLatin1Char('\f'));
    if (!page_texts.isEmpty() && page_texts.back().trimmed().isEmpty())
        page_texts.removeLast();  // behind the last page's form feed
    for (const QString &page : page_texts) {
        QStringList lines;
        for (const QString &line : page.split(QLatin1Char('\n'))) {
            const QString simple = with_plain_boxes(line).simplified();
            if (!simple.isEmpty())
                lines << simple;
        }
        pages << lines;
    }
    return pages;
}

// A page of the PDF (counted from 1) as a PNG at `png` (without ".png"), for looking at.
inline void page_picture(const QString &pdftoppm, const QString &pdf, int page, const QString &png)
{
    run(pdftoppm,
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
         QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf, png});
}
inline void page_one_picture(const QString &pdftoppm, const QString &pdf, const QString &png)
{
    page_picture(pdftoppm, pdf, 1, png);
}

// Runs the Python script with the arguments and reads the JSON it prints.
inline QJsonDocument python_json(const QString &python, const char *script, const QStringList &arguments)
{
    return QJsonDocument::fromJson(
        run(python, QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments).toUtf8());
}

// What poppler reads of a PDF that LibreOffice or the program wrote: the text lines, the words
// where they stand (pdftotext -bbox: a word ends at a blank and where the font's size changes, so a
// raised "8" after "2" is a word of its own), the pictures drawn and the fonts.
struct Word {
    QString text;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    int page = 0;

    double middle() const { return (top + bottom) / 2; }
    double height() const { return bottom - top; }
};

struct PdfReading {
    QStringList lines;  // white space simplified, empty ones left out
    QList<Word> words;
    int pictures = 0;
    QStringList fonts;

    // The word, also when a list's mark runs into it ("●zwei", "1.vier").
    const Word *word(const QString &text) const
    {
        static const QRegularExpression mark(QStringLiteral("^(?:[•●◦○▪■]|\\d+\\.)$"));
        for (const Word &word : words) {
            if (word.text == text ||
                (word.text.endsWith(text) && mark.match(word.text.chopped(text.size())).hasMatch()))
                return &word;
        }
        return nullptr;
    }
};

struct Poppler {
    QString pdftotext;
    QString pdfimages;
    QString pdffonts;

    PdfReading read(const QString &pdf) const
    {
        PdfReading reading;
        reading.lines = pdf_lines(pdftotext, pdf);
        static const QRegularExpression page(QStringLiteral("<page "));
        static const QRegularExpression word(QStringLiteral("<(?:page |word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                            "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>)"));
        int pages = 0;
        const QString boxes = run(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        for (const QRegularExpressionMatch &match : word.globalMatch(boxes)) {
            if (match.captured(1).isEmpty()) {
                ++pages;
                continue;
            }
            QString text = match.captured(5);
            text.replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&apos;"), QLatin1String("'"))
                .replace(QLatin1String("&amp;"), QLatin1String("&"));
            reading.words.push_back({text, match.captured(1).toDouble(), match.captured(2).toDouble(),
                                     match.captured(3).toDouble(), match.captured(4).toDouble(), pages});
        }
        // The pictures, not the masks of their transparent parts.
        const QStringList images =
            run(pdfimages, {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (qsizetype i = 2; i < images.size(); ++i)  // after the heading and its rule
            reading.pictures += images[i].simplified().section(QLatin1Char(' '), 2, 2) == QLatin1String("image");
        reading.fonts = pdf_fonts(pdffonts, pdf);
        return reading;
    }
};

}  // namespace export_readers
