#pragma once
// An exercise set in type, read back as a reader gets it: each paragraph's text, its format and
// its runs of characters of one look (the character formats, runs of the same look joined, so
// that two documents that show the same read the same however their fragments fall), and what
// differs between two such readings, said so that the first difference can be found in the text.

#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <vector>

namespace shown_preview {

// Characters of one look within a paragraph.
struct Run {
    int start = 0;  // in the paragraph
    int length = 0;
    QTextCharFormat format;
    bool operator==(const Run &) const = default;
};

struct Paragraph {
    QString text;
    QTextBlockFormat format;
    std::vector<Run> runs;
    // What an empty paragraph shows in (its line's height): its own character format; none for
    // one with text, whose characters carry their looks.
    QTextCharFormat empty_look;
};

struct Sheet {
    std::vector<Paragraph> paragraphs;
};

inline std::vector<Run> runs_of(const QTextBlock &block)
{
    std::vector<Run> runs;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position() - block.position();
        if (!runs.empty() && runs.back().format == fragment.charFormat() &&
            runs.back().start + runs.back().length == start)
            runs.back().length += fragment.length();
        else
            runs.push_back({start, fragment.length(), fragment.charFormat()});
    }
    return runs;
}

inline Sheet read(const QTextDocument &document)
{
    Sheet sheet;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        sheet.paragraphs.push_back({block.text(), block.blockFormat(), runs_of(block),
                                    block.length() == 1 ? block.charFormat() : QTextCharFormat()});
    return sheet;
}

inline QString plain_text(const Sheet &sheet)
{
    QStringList lines;
    for (const Paragraph &paragraph : sheet.paragraphs)
        lines << paragraph.text;
    return lines.join(u'\n');
}

// The properties in which two formats differ, each with both values.
inline QString format_difference(const QTextFormat &shown, const QTextFormat &expected)
{
    QList<int> ids = shown.properties().keys() + expected.properties().keys();
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QStringList differing;
    for (const int id : ids) {
        const QVariant a = shown.property(id);
        const QVariant b = expected.property(id);
        if (a != b)
            differing << QStringLiteral("property 0x%1: %2, expected %3")
                             .arg(id, 0, 16)
                             .arg(a.toString().isEmpty() ? QString::fromLatin1(a.typeName()) : a.toString(),
                                  b.toString().isEmpty() ? QString::fromLatin1(b.typeName()) : b.toString());
    }
    return differing.join(QStringLiteral("; "));
}

// The paragraph's text around `at`, on one line.
inline QString excerpt(const QString &text, int at)
{
    const int from = std::max(at - 30, 0);
    return QStringLiteral("\"%1\"").arg(text.mid(from, 60));
}

inline QString runs_difference(const Paragraph &shown, const Paragraph &expected)
{
    const std::size_t common = std::min(shown.runs.size(), expected.runs.size());
    std::size_t i = 0;
    while (i < common && shown.runs[i] == expected.runs[i])
        ++i;
    if (i == common)
        return QStringLiteral("%1 runs, expected %2").arg(shown.runs.size()).arg(expected.runs.size());
    const Run &a = shown.runs[i];
    const Run &b = expected.runs[i];
    if (a.start != b.start || a.length != b.length)
        return QStringLiteral("run %1 spans %2..%3, expected %4..%5, at %6")
            .arg(i)
            .arg(a.start)
            .arg(a.start + a.length)
            .arg(b.start)
            .arg(b.start + b.length)
            .arg(excerpt(shown.text, std::min(a.start, b.start)));
    return QStringLiteral("run %1 (%2) looks otherwise: %3")
        .arg(i)
        .arg(excerpt(shown.text, a.start), format_difference(a.format, b.format));
}

// What differs between the sheet shown and the one expected: the number of paragraphs and the
// first paragraph whose text, format or runs differ, each line starting with `what`.
inline QStringList differences(const Sheet &shown, const Sheet &expected, const QString &what)
{
    QStringList found;
    if (shown.paragraphs.size() != expected.paragraphs.size())
        found << QStringLiteral("%1: %2 paragraphs, expected %3")
                     .arg(what)
                     .arg(shown.paragraphs.size())
                     .arg(expected.paragraphs.size());
    const std::size_t common = std::min(shown.paragraphs.size(), expected.paragraphs.size());
    for (std::size_t i = 0; i < common; ++i) {
        const Paragraph &a = shown.paragraphs[i];
        const Paragraph &b = expected.paragraphs[i];
        QString difference;
        if (a.text != b.text) {
            int at = 0;
            while (at < a.text.size() && at < b.text.size() && a.text[at] == b.text[at])
                ++at;
            difference = QStringLiteral("reads %1, expected %2").arg(excerpt(a.text, at), excerpt(b.text, at));
        } else if (a.format != b.format) {
            difference = QStringLiteral("paragraph format: %1").arg(format_difference(a.format, b.format));
        } else if (a.runs != b.runs) {
            difference = runs_difference(a, b);
        } else if (a.empty_look != b.empty_look) {
            difference =
                QStringLiteral("empty, looks otherwise: %1").arg(format_difference(a.empty_look, b.empty_look));
        }
        if (!difference.isEmpty()) {
            found << QStringLiteral("%1: paragraph %2 %3").arg(what).arg(i).arg(difference);
            break;
        }
    }
    return found;
}

}  // namespace shown_preview
