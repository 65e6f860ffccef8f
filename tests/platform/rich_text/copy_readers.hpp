#pragma once
// What the programs that take a copy show of it: LibreOffice converts the office text and HTML
// (the HTML kind's, and the HTML cmark-gfm makes of the Markdown kind) to PDF, and of each PDF
// poppler reads the text lines, the words where they stand, the pictures and the fonts.
//
// HTML is opened as Writer opens a text document (the "HTML (StarWriter)" filter): converted as a
// web page, its PDF leaves out the first paragraph whatever the HTML.

#include "../../app/export/export_readers.hpp"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace copy_readers {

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

struct Reading {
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

// Converts the files to PDF in one run of LibreOffice (in a profile of its own), HTML as a text
// document, and returns the PDFs' paths in the files' order.
inline QStringList to_pdf(const QString &soffice, const QStringList &files, const QString &folder, bool html)
{
    static const QTemporaryDir profile;
    QStringList arguments{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                          QStringLiteral("--headless")};
    if (html)
        arguments << QStringLiteral("--infilter=HTML (StarWriter)");
    arguments << QStringLiteral("--convert-to") << QStringLiteral("pdf") << QStringLiteral("--outdir") << folder;
    export_readers::run(soffice, arguments + files, 300000);
    QStringList pdfs;
    for (const QString &file : files) {
        pdfs << QDir(folder).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
        EXPECT_TRUE(QFileInfo::exists(pdfs.back())) << "LibreOffice did not convert " << file.toStdString();
    }
    return pdfs;
}

struct Poppler {
    QString pdftotext;
    QString pdfimages;
    QString pdffonts;

    Reading read(const QString &pdf) const
    {
        Reading reading;
        reading.lines = export_readers::pdf_lines(pdftotext, pdf);
        static const QRegularExpression page(QStringLiteral("<page "));
        static const QRegularExpression word(QStringLiteral("<(?:page |word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                            "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>)"));
        int pages = 0;
        const QString boxes = export_readers::run(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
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
            export_readers::run(pdfimages, {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (qsizetype i = 2; i < images.size(); ++i)  // after the heading and its rule
            reading.pictures += images[i].simplified().section(QLatin1Char(' '), 2, 2) == QLatin1String("image");
        reading.fonts = export_readers::pdf_fonts(pdffonts, pdf);
        return reading;
    }
};

}  // namespace copy_readers
