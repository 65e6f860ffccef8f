/*
 * Builds the RTF list table and override table while a document's items are being written, and
 * supplies each item's controls and its marker as text. itemControls() and nextMarker() share one
 * entry per list, holding its number, its item count and whether it is defined yet. Definitions
 * gather in two buffers that appendTables() wraps into header groups, so it has to run after the
 * last itemControls() call even though its output belongs ahead of the text. Entries are keyed by
 * the list's address, so the lists must stay alive meanwhile.
 */
#include "rtf_lists.hpp"

#include "rtf_syntax.hpp"

#include <QTextList>
#include <algorithm>
#include <array>

namespace platform::text::rtf {

namespace {

constexpr int kMostLevel = 8;  // RTF's nine levels, from 0
// Keeps the length of a level's text within the two hex digits written for it: at most 32 + 1 + 32
// = 65, or 41 in hex.
constexpr qsizetype kMostAffix = 32;

bool isBullet(int style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

QString bullet(int style)
{
    switch (style) {
    case QTextListFormat::ListCircle:
        return QStringLiteral("\u25E6");
    case QTextListFormat::ListSquare:
        return QStringLiteral("\u25AA");
    default:
        return QStringLiteral("\u2022");
    }
}

// RTF's number formats (\levelnfc); 255 shows no number.
int numberFormat(int style)
{
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        // A style that is neither numbered nor a bullet gets 255, for which levelDefinition()
        // writes an empty text without a placeholder.
        return isBullet(style) ? 23 : 255;
    }
}

// a, b, … z, aa, ab, …
QString alpha(int number, char16_t first)
{
    QString text;
    // Subtracting one before dividing makes z the last single letter: 27 gives "a" with 1 left
    // over, which gives another "a", so "aa".
    for (int rest = number; rest > 0; rest = (rest - 1) / 26)
        text.prepend(QChar(char16_t(first + (rest - 1) % 26)));
    return text;
}

QString roman(int number)
{
    static constexpr std::array<std::pair<int, const char *>, 13> kParts = {{{1000, "m"},
                                                                             {900, "cm"},
                                                                             {500, "d"},
                                                                             {400, "cd"},
                                                                             {100, "c"},
                                                                             {90, "xc"},
                                                                             {50, "l"},
                                                                             {40, "xl"},
                                                                             {10, "x"},
                                                                             {9, "ix"},
                                                                             {5, "v"},
                                                                             {4, "iv"},
                                                                             {1, "i"}}};
    QString text;
    // Takes the largest value that still fits, repeatedly: 14 gives x, then iv. Zero or less gives
    // an empty text.
    for (const auto &[value, letters] : kParts) {
        for (; number >= value; number -= value)
            text += QLatin1String(letters);
    }
    return text;
}

// A prefix or suffix in \leveltext: its length is counted in characters, and ";" ends the text.
// Returns how many characters were written.
int appendLevelText(QByteArray &out, QStringView text)
{
    int count = 0;
    for (const QChar c : text.first(std::min(text.size(), kMostAffix))) {
        const char16_t unit = c.unicode();
        // Skipped characters are not counted either, so the count keeps matching what was written.
        if (unit < 0x20 || c.isSurrogate() || unit == 0x7F)
            continue;
        // These would end the text or be read as RTF syntax, so they go out as hex escapes, a
        // semicolon as 3b.
        if (unit == u';' || unit == u'\\' || unit == u'{' || unit == u'}') {
            out += "\\'";
            out += QByteArray::number(int(unit), 16);
        } else {
            appendEscaped(out, QStringView(&c, 1));
        }
        // One per character, however many bytes its escape takes.
        ++count;
    }
    return count;
}

QByteArray levelDefinition(const QTextListFormat &format, int indent, int gap)
{
    const int style = format.style();
    const int nfc = numberFormat(style);
    QByteArray out = "{\\listlevel";
    appendControl(out, "\\levelnfc", nfc);
    appendControl(out, "\\levelnfcn", nfc);
    out += "\\leveljc2\\leveljcn2\\levelfollow0\\levelstartat1{\\leveltext";
    QByteArray text;
    int length = 0;
    // The position of the number within the level text, counted from one; zero means that there is
    // none. With prefix "(" and suffix ")" the prefix counts 1, the placeholder is 2 and the whole
    // length 3.
    int placeholder = 0;
    if (isBullet(style)) {
        appendEscaped(text, bullet(style));
        length = 1;
    } else if (nfc != 255) {
        length = appendLevelText(text, format.numberPrefix());
        placeholder = length + 1;
        text += "\\'00";
        length += 1 + appendLevelText(text, format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                                              : QStringLiteral("."));
    }
    out += "\\'";
    // The escape takes exactly two hex digits, so 3 is written as 03.
    out += QByteArray::number(length, 16).rightJustified(2, '0');
    out += text;
    out += ";}{\\levelnumbers";
    if (placeholder > 0) {
        out += "\\'";
        out += QByteArray::number(placeholder, 16).rightJustified(2, '0');
    }
    out += ";}";
    // A negative first-line indent hangs the marker to the left of the text: indent 720 and gap
    // 360 put it at 360.
    appendControl(out, "\\fi", -gap);
    appendControl(out, "\\li", indent);
    appendControl(out, "\\lin", indent);
    out += '}';
    return out;
}

}  // namespace

QString Lists::marker(int style, int number, const QString &prefix, const QString &suffix)
{
    if (isBullet(style))
        return bullet(style);
    QString text;
    switch (style) {
    case QTextListFormat::ListDecimal:
        text = QString::number(number);
        break;
    case QTextListFormat::ListLowerAlpha:
        text = alpha(number, u'a');
        break;
    case QTextListFormat::ListUpperAlpha:
        text = alpha(number, u'A');
        break;
    case QTextListFormat::ListLowerRoman:
        text = roman(number);
        break;
    case QTextListFormat::ListUpperRoman:
        text = roman(number).toUpper();
        break;
    default:
        // An unknown style has no marker at all, not even its prefix and suffix.
        return {};
    }
    return prefix + text + suffix;
}

Lists::Known &Lists::known(const QTextList &list)
{
    auto found = known_.find(&list);
    if (found == known_.end())
        found = known_.insert(&list, Known{int(known_.size()) + 1});
    return found.value();
}

QByteArray Lists::itemControls(const QTextList &list, int indent, int gap)
{
    Known &entry = known(list);
    const QTextListFormat format = list.format();
    // Indent 1 is level 0; anything outside the nine levels is moved to the nearest one.
    const int level = std::clamp(format.indent() - 1, 0, kMostLevel);
    // A flag of its own is needed because nextMarker() may have created the entry already. The
    // definition keeps the indent and gap of the first item passed here; later ones do not change
    // it.
    if (!entry.defined) {
        entry.defined = true;
        table_ += "{\\list";
        appendControl(table_, "\\listtemplateid", entry.number);
        const QByteArray definition = levelDefinition(format, indent, gap);
        // Levels are found by their position in the list, so those above the list's own are filled
        // with the same definition: level 2 writes three copies.
        for (int i = 0; i <= level; ++i)
            table_ += definition;
        appendControl(table_, "{\\listname ;}\\listid", entry.number);
        table_ += "}\n";
        // The override ties \ls to \listid. Both use the same number, so one count serves the two
        // tables.
        appendControl(overrides_, "{\\listoverride\\listid", entry.number);
        appendControl(overrides_, "\\listoverridecount0\\ls", entry.number);
        overrides_ += '}';
    }
    QByteArray out;
    appendControl(out, "\\ls", entry.number);
    appendControl(out, "\\ilvl", level);
    return out;
}

QString Lists::nextMarker(const QTextList &list)
{
    Known &entry = known(list);
    const QTextListFormat format = list.format();
    // Each call counts an item, so it must be called exactly once per item, in writing order.
    return marker(format.style(), ++entry.items, format.numberPrefix(),
                  format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix() : QStringLiteral("."));
}

void Lists::appendTables(QByteArray &out) const
{
    // Without a list neither group is written, not even an empty one.
    if (table_.isEmpty())
        return;
    out += "{\\*\\listtable\n";
    out += table_;
    out += "}\n{\\*\\listoverridetable";
    out += overrides_;
    out += "}\n";
}

}  // namespace platform::text::rtf
