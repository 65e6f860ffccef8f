#include "rtf_syntax.hpp"

#include <algorithm>
#include <cmath>

namespace platform::text::rtf {

namespace {

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Writes RTF's \uN? for one UTF-16 unit at `out`; returns the end. N is a signed 16-bit number;
// "?" is what a reader without Unicode shows.
char *writeUnicodeEscape(char *out, char16_t unit)
{
    *out++ = '\\';
    *out++ = 'u';
    int value = unit >= 0x8000 ? int(unit) - 0x10000 : int(unit);
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    char digits[6];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0)
        *out++ = digits[--count];
    *out++ = '?';
    return out;
}

char *writeLiteral(char *out, const char *text)
{
    while (*text)
        *out++ = *text++;
    return out;
}

}  // namespace

int twips(qreal points)
{
    constexpr qreal kMost = 1 << 30;
    const qreal value = points * 20.0;
    if (!std::isfinite(value))
        return value > 0 ? int(kMost) : value < 0 ? -int(kMost) : 0;
    return int(std::lround(std::clamp(value, -kMost, kMost)));
}

void appendControl(QByteArray &out, const char *word, int value)
{
    out += word;
    out += QByteArray::number(value);
}

// The characters of a run as RTF text (see the header for the rules). Written straight into the
// array's buffer: exports are large, and a call per character would dominate.
void appendEscaped(QByteArray &out, QStringView text)
{
    constexpr qsizetype kMostPerUnit = 9;  // "\u-10179?"
    const qsizetype start = out.size();
    // Room for the worst case, taken by appending (QByteArray::resize costs as much as the whole
    // array for every call that grows it), and given back below.
    out.append(text.size() * kMostPerUnit, '\0');
    char *write = out.data() + start;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x20 && unit < 0x7F) {
            if (unit == u'\\' || unit == u'{' || unit == u'}')
                *write++ = '\\';
            *write++ = char(unit);
            continue;
        }
        switch (unit) {
        case u'\t':
            write = writeLiteral(write, "\\tab ");
            continue;
        case 0x2028:
            write = writeLiteral(write, "\\line ");
            continue;
        case 0x00A0:
            write = writeLiteral(write, "\\~");
            continue;
        case 0xFFFC:
        case 0x2029:
        case 0x7F:
            continue;
        default:
            break;
        }
        if (unit < 0x20)
            continue;
        if (isHighSurrogate(unit)) {
            if (i + 1 < size && isLowSurrogate(text[i + 1].unicode())) {
                write = writeUnicodeEscape(write, unit);
                write = writeUnicodeEscape(write, text[i + 1].unicode());
                ++i;
            }
            continue;
        }
        if (isLowSurrogate(unit))
            continue;
        write = writeUnicodeEscape(write, unit);
    }
    out.truncate(write - out.constData());
}

void appendHex(QByteArray &out, const QByteArray &bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    const qsizetype start = out.size();
    const qsizetype size = bytes.size();
    out.append(size * 2 + size * 2 / kHexLine + 1, '\0');
    char *write = out.data() + start;
    const auto *read = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0; i < size; ++i) {
        if (i > 0 && i % (kHexLine / 2) == 0)
            *write++ = '\n';
        *write++ = kDigits[read[i] >> 4];
        *write++ = kDigits[read[i] & 0xF];
    }
    out.truncate(write - out.constData());
}

}  // namespace platform::text::rtf
