/*
 * Checks the structure of an XML property list in one pass over its tokens, without building any
 * values. A stack holds one frame for each open element: a start tag is checked against the frame
 * on top and pushed, text is gathered in that frame, and the end tag pops it and checks what was
 * gathered. Each frame's path leads back through its parents, so a message can say where in the
 * document the fault lies. The code after a fail() call relies on that call not returning.
 */
#include "platform/foundation/xml_plist_check.hpp"

#include "platform/foundation/plist_path.hpp"

#include <QLocale>
#include <QXmlStreamReader>

#include <cctype>
#include <deque>
#include <optional>

namespace platform::archive {
namespace {

class XmlPlistCheck {
public:
    explicit XmlPlistCheck(const QByteArray &data) : data_(data), xml_(data) {}

    void run()
    {
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::StartElement:
                startElement();
                break;
            case QXmlStreamReader::EndElement:
                endElement();
                break;
            case QXmlStreamReader::Characters:
                characters();
                break;
            case QXmlStreamReader::DTD:
                // A plain DOCTYPE passes; the bracket opens an internal subset, which could
                // declare entities of its own.
                if (xml_.text().contains(QLatin1Char('[')))
                    fail(QStringLiteral("XML property list with an internal DTD subset"));
                break;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
            case QXmlStreamReader::EntityReference:
                fail(QStringLiteral("XML property list with a comment, processing instruction or entity"));
            default:
                break;
            }
        }
        if (xml_.hasError())
            xmlError();
    }

private:
    // The order has to match ELEMENT_NAMES, which is indexed by these values. Unknown stays last:
    // it ends the search in elementNamed and has no name, so nameOf must not be given it.
    enum class Element { Plist, Dict, Array, Key, String, Integer, Real, True, False, Date, Data, Unknown };
    static constexpr const char *ELEMENT_NAMES[] = {"plist", "dict", "array", "key",  "string", "integer",
                                                    "real",  "true", "false", "date", "data"};

    static Element elementNamed(QStringView name)
    {
        for (int i = 0; i < int(Element::Unknown); ++i) {
            if (name == QLatin1StringView(ELEMENT_NAMES[i]))
                return Element(i);
        }
        return Element::Unknown;
    }

    static QString nameOf(Element element) { return QLatin1StringView(ELEMENT_NAMES[int(element)]); }

    // Elements whose text is checked; a string's characters were checked by the XML reader.
    static bool keepsText(Element element)
    {
        return element == Element::Key || element == Element::Integer || element == Element::Real ||
               element == Element::True || element == Element::False;
    }

    // One open element; which of the fields are used depends on the kind of element.
    struct Frame {
        Element element = Element::Plist;
        PathStep path;             // refers to the parent frame, whose place in the deque is stable
        QString text;              // of a key, number or boolean
        QString key;               // a dictionary's key awaiting its value
        bool awaitsValue = false;  // a dictionary after a key
        bool holdsValue = false;   // <plist> with its value
        qint64 items = 0;          // an array's items so far
        QStringList keys;          // a dictionary's keys so far
    };

    void startElement()
    {
        // Tested before the push, so the stack never holds more than MAX_PLIST_DEPTH frames, the
        // <plist> root included.
        if (stack_.size() >= MAX_PLIST_DEPTH)
            fail(QStringLiteral("property list nested deeper than %1 levels").arg(MAX_PLIST_DEPTH));
        const Element element = elementNamed(xml_.name());
        if (stack_.empty()) {
            if (element != Element::Plist)
                fail(QStringLiteral("XML property list without a <plist> root (it starts with <%1>)").arg(xml_.name()));
            push(element, PathStep{});
            return;
        }
        Frame &parent = stack_.back();
        PathStep path;
        switch (parent.element) {
        case Element::Plist:
            if (parent.holdsValue)
                fail(QStringLiteral("XML property list with more than one value in <plist>"));
            // Stays set after the value has closed, so a second value beside it is refused as
            // well.
            parent.holdsValue = true;
            break;
        case Element::Dict:
            if (element == Element::Key) {
                // Keys and values have to alternate. In <key>a</key><key>b</key> the end of the
                // first key sets awaitsValue, so the second one fails here and the message names
                // "a".
                if (parent.awaitsValue)
                    fail(QStringLiteral("%1 has the key %2 without a value")
                             .arg(parent.path.dictionaryName(), quoted(parent.key)));
                // A key inside a dictionary is pushed here and returns, so any key that reaches
                // the check after the switch is misplaced.
                push(element, PathStep::keyOf(parent.path));
                return;
            }
            if (!parent.awaitsValue)
                fail(QStringLiteral("%1 holds a <%2> where a <key> belongs")
                         .arg(parent.path.dictionaryName(), xml_.name()));
            parent.awaitsValue = false;
            path = PathStep::memberOf(parent.path, parent.key);
            break;
        case Element::Array:
            path = PathStep::itemOf(parent.path, parent.items++);
            break;
        default:
            fail(QStringLiteral("%1 holds an element <%2> inside <%3>")
                     .arg(parent.path.name(), xml_.name().toString(), nameOf(parent.element)));
        }
        // Comes after the switch so that the message can name the place by its path. It also keeps
        // Unknown off the stack, on which nameOf(parent.element) depends.
        if (element == Element::Unknown || element == Element::Plist || element == Element::Key)
            fail(QStringLiteral("%1 is the %2 element <%3>")
                     .arg(path.name(),
                          element == Element::Unknown ? QStringLiteral("unknown") : QStringLiteral("misplaced"),
                          xml_.name().toString()));
        push(element, path);
    }

    void push(Element element, const PathStep &path)
    {
        Frame frame;
        frame.element = element;
        frame.path = path;
        stack_.push_back(std::move(frame));
    }

    void characters()
    {
        if (xml_.isCDATA())
            fail(QStringLiteral("XML property list with a CDATA section"));
        if (stack_.empty())
            return;
        Frame &frame = stack_.back();
        // Text is appended because the reader may deliver the text of one element in several
        // tokens.
        if (keepsText(frame.element))
            frame.text += xml_.text();
        else if ((frame.element == Element::Plist || frame.element == Element::Dict ||
                  frame.element == Element::Array) &&
                 !xml_.isWhitespace())
            fail(QStringLiteral("%1 holds text outside any value: %2")
                     .arg(frame.path.name(), quoted(xml_.text().toString())));
    }

    void endElement()
    {
        // The frame is taken off first, which leaves its parent on top for the key case below. Its
        // path stays usable, since the parent it refers to is still on the stack.
        Frame frame = std::move(stack_.back());
        stack_.pop_back();
        switch (frame.element) {
        case Element::Key: {
            Frame &dictionary = stack_.back();
            // The key's text is kept untrimmed, unlike that of numbers, so keys that differ only
            // in white space count as different.
            dictionary.keys.append(frame.text);
            dictionary.key = frame.text;
            dictionary.awaitsValue = true;
            break;
        }
        case Element::Dict: {
            if (frame.awaitsValue)
                fail(QStringLiteral("%1 has the key %2 without a value")
                         .arg(frame.path.dictionaryName(), quoted(frame.key)));
            // Sorted, a key given twice has its twin beside it.
            frame.keys.sort();
            // The keys b, a, b sort to a, b, b, and the repeat is found at i = 2. With no key or a
            // single one the loop does not run.
            for (qsizetype i = 1; i < frame.keys.size(); ++i) {
                if (frame.keys[i - 1] == frame.keys[i])
                    failDuplicateKey(frame.path, frame.keys[i]);
            }
            break;
        }
        default:
            checkScalar(frame);
            break;
        }
    }

    static void checkScalar(const Frame &frame)
    {
        if (!keepsText(frame.element))
            return;
        // White space around a number is allowed and, in <true/> and <false/>, ignored; inside a
        // number it fails the digit checks.
        const QString text = frame.text.trimmed();
        if (frame.element == Element::Integer)
            checkInteger(text, frame.path);
        else if (frame.element == Element::Real)
            checkReal(text, frame.path);
        else if (!text.isEmpty())
            fail(QStringLiteral("%1 holds text in <%2/>: %3")
                     .arg(frame.path.name(), nameOf(frame.element), quoted(text)));
    }

    // QChar::isDigit() takes the digits of every script; a property list has ASCII ones only.
    static bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

    // Decimal without leading zeros (libplist would read "010" as octal), or hexadecimal with
    // "0x"; within the range of a 64-bit integer.
    static void checkInteger(const QString &text, const PathStep &path)
    {
        if (text.isEmpty())
            fail(QStringLiteral("%1 holds an empty <integer>").arg(path.name()));
        qsizetype at = 0;
        const bool negative = text.front() == QLatin1Char('-');
        if (negative || text.front() == QLatin1Char('+'))
            ++at;
        int base = 10;
        // The prefix is looked for after the sign: "-0x1F" gives base 16 and the digits "1F".
        if (text.mid(at, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
            base = 16;
            at += 2;
        }
        const QStringView digits = QStringView(text).mid(at);
        // A single "0" passes and "010" does not; hexadecimal digits may begin with zeros. A sign
        // or "0x" with nothing after it leaves no digits and is refused.
        const bool leadingZero = base == 10 && digits.size() > 1 && digits.front() == QLatin1Char('0');
        bool ok = !digits.isEmpty() && !leadingZero;
        for (const QChar c : digits)
            ok = ok && (isAsciiDigit(c) || (base == 16 && QStringLiteral("abcdefABCDEF").contains(c)));
        if (!ok)
            fail(QStringLiteral("%1 holds the integer %2, which is not a number").arg(path.name(), quoted(text)));
        // The magnitude may reach 2^63 for a negative number, 2^63 - 1 otherwise.
        const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
        uint64_t magnitude = 0;
        for (const QChar c : digits) {
            // The loop above has admitted only digits of this base, so indexOf finds each one;
            // toLower covers A to F.
            const auto digit = uint64_t(QStringLiteral("0123456789abcdef").indexOf(c.toLower()));
            // Tested before multiplying, so the magnitude cannot wrap. For 9223372036854775808 it
            // is 922337203685477580 before the last digit, and (limit - 8) / 10 is
            // 922337203685477579, so the number is refused. With a minus sign the limit is one
            // higher, the quotient is 922337203685477580 and the number passes.
            if (magnitude > (limit - digit) / uint64_t(base))
                fail(QStringLiteral("%1 holds the integer %2, which is out of range for a 64-bit integer")
                         .arg(path.name(), quoted(text)));
            magnitude = magnitude * uint64_t(base) + digit;
        }
    }

    // Decimal notation with an optional exponent, or the names the platform writes for the
    // values that have no digits.
    static void checkReal(const QString &text, const PathStep &path)
    {
        static const QStringList named = {"nan",  "+nan",     "-nan",      "inf",      "+inf",
                                          "-inf", "infinity", "+infinity", "-infinity"};
        if (named.contains(text, Qt::CaseInsensitive))
            return;
        // The character filter comes first and the conversion then judges the form: "1,5" stops at
        // the comma, "1-2" passes the filter but fails to convert, and "1e5" passes both. The C
        // locale keeps the point as the decimal sign whatever the user's settings.
        bool ok = !text.isEmpty();
        for (const QChar c : text)
            ok = ok && (isAsciiDigit(c) || QStringLiteral("+-.eE").contains(c));
        if (ok)
            QLocale::c().toDouble(text, &ok);
        if (!ok)
            fail(QStringLiteral("%1 holds the real %2, which is not a number").arg(path.name(), quoted(text)));
    }

    // The reader stops at the first fault of the XML; a character reference to no character
    // (a lone surrogate, a NUL) is named, as it is a value the writer got wrong rather than damage.
    void xmlError() const
    {
        // The stack still holds the elements open at the fault, so its top is the innermost one.
        const QString where = stack_.empty() ? QStringLiteral("the top level") : stack_.back().path.name();
        if (const auto reference = invalidCharacterReference(xml_.lineNumber()))
            fail(QStringLiteral("%1 holds the character reference %2, which stands for no character")
                     .arg(where, *reference));
        fail(QStringLiteral("not a property list (%1 in %2)").arg(xml_.errorString(), where));
    }

    // The first character reference on `line` that XML does not allow.
    std::optional<QString> invalidCharacterReference(qint64 line) const
    {
        qint64 currentLine = 1;
        for (qsizetype i = 0; i + 2 < data_.size(); ++i) {
            if (data_[i] == '\n')
                ++currentLine;
            if (currentLine > line)
                break;
            if (currentLine < line || data_[i] != '&' || data_[i + 1] != '#')
                continue;
            const bool hex = data_[i + 2] == 'x' || data_[i + 2] == 'X';
            qsizetype end = i + (hex ? 3 : 2);
            // Hexadecimal digits are taken for decimal references too, so "&#12AB;" is read as far
            // as its semicolon and then fails the conversion to a number. The cast to uchar is
            // needed because isxdigit is undefined for negative values.
            while (end < data_.size() && end - i < 16 && std::isxdigit(uchar(data_[end])))
                ++end;
            if (end >= data_.size() || data_[end] != ';')
                continue;  // not a reference the reader could have resolved
            const QByteArray reference = data_.sliced(i, end + 1 - i);
            bool ok = false;
            // For "&#xD800;" the digits "D800" give 55296, which falls in the surrogate gap
            // between 0xD7FF and 0xE000, so the reference is returned. A number too large for a
            // uint leaves ok false and is returned as well.
            const uint value = data_.sliced(i + (hex ? 3 : 2), end - i - (hex ? 3 : 2)).toUInt(&ok, hex ? 16 : 10);
            const bool allowed =
                ok && (value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF) ||
                       (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF));
            if (!allowed)
                return QString::fromLatin1(reference);
        }
        return std::nullopt;
    }

    // Refers to the caller's bytes, which have to outlive the check; xmlError searches them again
    // after the reader has stopped.
    const QByteArray &data_;
    QXmlStreamReader xml_;
    std::deque<Frame> stack_;
};

}  // namespace

void checkXmlPlist(const QByteArray &data)
{
    XmlPlistCheck(data).run();
}

}  // namespace platform::archive
