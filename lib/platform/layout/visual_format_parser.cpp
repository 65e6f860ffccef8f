/*
 * Turns one layout string into a ParsedVisualFormat by recursive descent: parse reads the
 * orientation, then views and connections in turn, and hands names, predicates and numbers to
 * smaller methods. They share one position, pos_, which parse sets to 0 and which then only moves
 * forward as text is accepted. Names are looked up in the metrics and views as soon as they are
 * read. The first mismatch throws a VisualFormatError with a position, so a result comes back only
 * for a string read to its end.
 */
#include "platform/layout/visual_format_parser.hpp"

#include "platform/layout/visual_format_error.hpp"

#include <cmath>

namespace platform {

namespace {

// QChar::isLetter accepts letters of other scripts too; the bound of 128 is what keeps names
// ASCII.
bool isNameStart(QChar c)
{
    return c == u'_' || (c.unicode() < 128 && c.isLetter());
}
bool isNameChar(QChar c)
{
    return isNameStart(c) || (c.unicode() < 128 && c.isDigit());
}
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

// The string is copied, but the two hashes are held by reference and must outlive the parser.
VisualFormatParser::VisualFormatParser(const QString &format, const QHash<QString, double> &metrics,
                                       const QHash<QString, QWidget *> &views)
    : format_(format), metrics_(metrics), views_(views)
{
}

ParsedVisualFormat VisualFormatParser::parse()
{
    ParsedVisualFormat result;
    // Starting over here lets parse be called again on the same parser.
    pos_ = 0;
    parseOrientation(result);
    skipBlanks();
    if (peek() == u'|') {
        result.leadingSuperview = true;
        result.leadingSuperviewPosition = pos_++;
        result.leadingConnection = parseConnection();
        skipBlanks();
    }
    if (peek() != u'[')
        fail(QStringLiteral("Expected a view"));
    // A connection is stored only once it is known what it leads to, so connections stays one
    // shorter than views. "|-[a]-8-[b]|" gives the views a and b, one connection of 8 between
    // them, a standard leading one and an adjacent trailing one.
    while (true) {
        result.views.append(parseView());
        skipBlanks();
        if (atEnd())
            break;
        const VisualFormatConnection connection = parseConnection();
        skipBlanks();
        if (peek() == u'|') {
            result.trailingSuperview = true;
            result.trailingSuperviewPosition = pos_++;
            result.trailingConnection = connection;
            break;
        }
        if (peek() != u'[')
            fail(QStringLiteral("Expected a view or '|'"));
        result.connections.append(connection);
    }
    skipBlanks();
    // Text can be left here only after a closing "|"; without one the loop ends at the end of the
    // string.
    if (!atEnd())
        fail(QStringLiteral("Unexpected text after the end of the format"));
    return result;
}

void VisualFormatParser::parseOrientation(ParsedVisualFormat &result)
{
    // Without a prefix the orientation stays horizontal. The two characters must stand together:
    // "H :[a]" has no prefix, and parse then fails at the "H", expecting a view.
    skipBlanks();
    if (format_.mid(pos_, 2) == QLatin1String("H:")) {
        pos_ += 2;
    } else if (format_.mid(pos_, 2) == QLatin1String("V:")) {
        result.orientation = Qt::Vertical;
        pos_ += 2;
    }
}

VisualFormatView VisualFormatParser::parseView()
{
    expect(u'[', "'['");
    skipBlanks();
    // Kept so that an unknown name is reported at its first character, not behind it, where pos_
    // stands by then.
    const int namePosition = pos_;
    VisualFormatView view;
    view.name = parseName("a view name");
    // value gives null for a missing key, so a name stored with a null widget is refused in the
    // same way.
    if (!views_.value(view.name))
        failAt(QStringLiteral("%1 is not a key in the views dictionary").arg(view.name), namePosition);
    skipBlanks();
    if (consume(u'(')) {
        view.predicates = parsePredicateList(true);
        expect(u')', "')'");
    }
    expect(u']', "']'");
    return view;
}

VisualFormatConnection VisualFormatParser::parseConnection()
{
    VisualFormatConnection connection;
    skipBlanks();
    if (!consume(u'-'))
        return connection;
    skipBlanks();
    if (consume(u'(')) {
        connection.kind = VisualFormatConnection::Kind::Explicit;
        connection.predicates = parsePredicateList(false);
        expect(u')', "')'");
        expect(u'-', "'-'");
    } else if (atNumber() || isNameStart(peek())) {
        connection.kind = VisualFormatConnection::Kind::Explicit;
        VisualFormatPredicate predicate;
        // Without parentheses only the constant is read, and the predicate keeps its defaults:
        // equal, at priority 1000.
        predicate.constant = parseConstant("a number or metric");
        connection.predicates.append(predicate);
        expect(u'-', "'-'");
    } else {
        // pos_ stays behind the dash, so "[a]-" with nothing after it fails in parse, which finds
        // neither a view nor a bar there.
        connection.kind = VisualFormatConnection::Kind::Standard;
    }
    return connection;
}

QList<VisualFormatPredicate> VisualFormatParser::parsePredicateList(bool viewsAllowed)
{
    // One predicate is required: "()" fails in parsePredicate.
    QList<VisualFormatPredicate> predicates{parsePredicate(viewsAllowed)};
    skipBlanks();
    while (consume(u','))
        predicates.append(parsePredicate(viewsAllowed));
    return predicates;
}

VisualFormatPredicate VisualFormatParser::parsePredicate(bool viewsAllowed)
{
    VisualFormatPredicate predicate;
    skipBlanks();
    predicate.relation = parseRelation();
    skipBlanks();
    const int objectPosition = pos_;
    if (isNameStart(peek())) {
        const QString name = parseName("a name");
        if (metrics_.contains(name))
            predicate.constant = metrics_.value(name);
        else if (viewsAllowed && views_.value(name))
            predicate.viewName = name;
        else if (viewsAllowed)
            failAt(QStringLiteral("%1 is neither a metric nor a key in the views dictionary").arg(name),
                   objectPosition);
        else
            failAt(QStringLiteral("%1 is not a key in the metrics dictionary").arg(name), objectPosition);
    } else if (atNumber()) {
        predicate.constant = parseNumber(true);
    } else {
        fail(viewsAllowed ? QStringLiteral("Expected a number, metric or view name")
                          : QStringLiteral("Expected a number or metric"));
    }
    skipBlanks();
    if (consume(u'@'))
        predicate.priority = parsePriority();
    // Needed on the way out too, since the loop in parsePredicateList looks for the next comma
    // without skipping blanks.
    skipBlanks();
    return predicate;
}

LayoutRelation VisualFormatParser::parseRelation()
{
    const QString two = format_.mid(pos_, 2);
    if (two == QLatin1String("==")) {
        pos_ += 2;
        return LayoutRelation::Equal;
    }
    if (two == QLatin1String("<=")) {
        pos_ += 2;
        return LayoutRelation::LessOrEqual;
    }
    if (two == QLatin1String(">=")) {
        pos_ += 2;
        return LayoutRelation::GreaterOrEqual;
    }
    // A lone "=" or a "=<" is reported as a bad relation, not as a missing number.
    if (peek() == u'=' || peek() == u'<' || peek() == u'>')
        fail(QStringLiteral("Expected a relation: ==, <= or >="));
    return LayoutRelation::Equal;
}

double VisualFormatParser::parsePriority()
{
    skipBlanks();
    const int position = pos_;
    const double priority = parseConstant("a priority");
    // A metric may hold NaN, for which both comparisons are false, so it needs a test of its own.
    if (std::isnan(priority) || priority <= 0.0 || priority > 1000.0)
        failAt(QStringLiteral("A priority must be greater than 0 and at most 1000"), position);
    return priority;
}

double VisualFormatParser::parseConstant(const char *what)
{
    skipBlanks();
    if (atNumber())
        return parseNumber(true);
    const int position = pos_;
    const QString name = parseName(what);
    if (!metrics_.contains(name))
        failAt(QStringLiteral("%1 is not a key in the metrics dictionary").arg(name), position);
    return metrics_.value(name);
}

QString VisualFormatParser::parseName(const char *what)
{
    if (!isNameStart(peek()))
        fail(QStringLiteral("Expected %1").arg(QLatin1String(what)));
    const int start = pos_;
    while (!atEnd() && isNameChar(peek()))
        ++pos_;
    return format_.mid(start, pos_ - start);
}

bool VisualFormatParser::atNumber() const
{
    // Only looks ahead and leaves pos_ alone. In "--5-" the second dash is taken as a sign, which
    // makes the spacing -5.
    int i = pos_;
    if (i < format_.size() && (format_.at(i) == u'-' || format_.at(i) == u'+'))
        ++i;
    if (i < format_.size() && format_.at(i) == u'.')
        ++i;
    return i < format_.size() && isDigit(format_.at(i));
}

double VisualFormatParser::parseNumber(bool signAllowed)
{
    // No exponent is read: "1e3" gives 1, and the "e3" left over makes the caller fail.
    const int start = pos_;
    if (signAllowed && (peek() == u'-' || peek() == u'+'))
        ++pos_;
    while (!atEnd() && isDigit(peek()))
        ++pos_;
    if (peek() == u'.') {
        ++pos_;
        while (!atEnd() && isDigit(peek()))
            ++pos_;
    }
    bool ok = false;
    const double value = format_.mid(start, pos_ - start).toDouble(&ok);
    if (!ok)
        failAt(QStringLiteral("Expected a number"), start);
    return value;
}

void VisualFormatParser::skipBlanks()
{
    while (!atEnd() && (peek() == u' ' || peek() == u'\t' || peek() == u'\n'))
        ++pos_;
}

bool VisualFormatParser::consume(QChar c)
{
    // peek gives a null QChar at the end, which a null character in the string would equal, so the
    // end is tested apart.
    if (peek() != c || atEnd())
        return false;
    ++pos_;
    return true;
}

void VisualFormatParser::expect(QChar c, const char *what)
{
    // Blanks are allowed before an expected character, whereas consume looks only at the very next
    // one.
    skipBlanks();
    if (!consume(c))
        fail(QStringLiteral("Expected %1").arg(QLatin1String(what)));
}

void VisualFormatParser::fail(const QString &reason) const
{
    failAt(reason, pos_);
}

void VisualFormatParser::failAt(const QString &reason, int position) const
{
    throw VisualFormatError(reason, format_, position);
}

}  // namespace platform
