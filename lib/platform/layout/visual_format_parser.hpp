#pragma once
// Reads a visual-format string into its parts (no constraints yet; VisualFormat makes those).
//
//   format      ::= [("H:" | "V:")] ["|" connection] view (connection view)* [connection "|"]
//   view        ::= "[" name ["(" predicate ("," predicate)* ")"] "]"
//   connection  ::= ""                 adjacent, no space
//                 | "-"                standard spacing
//                 | "-" number "-" | "-" metric "-"
//                 | "-(" predicate ("," predicate)* ")-"
//   predicate   ::= ["==" | "<=" | ">="] (number | metric | view name) ["@" (number | metric)]
//
// Names are ASCII identifiers (a letter or "_", then letters, digits and "_"); a name in a
// predicate is a metric when the metrics have it, else (inside a view's brackets only) a view
// whose size the view's size relates to. Blanks between the parts are skipped.

#include "platform/layout/layout_attribute.hpp"

#include <QHash>
#include <QList>
#include <QString>

class QWidget;

namespace platform {

struct VisualFormatPredicate {
    LayoutRelation relation = LayoutRelation::Equal;
    double constant = 0.0;
    QString viewName;  // set: relates to that view's size, and constant is unused
    double priority = 1000.0;
};

struct VisualFormatConnection {
    enum class Kind { Adjacent, Standard, Explicit };
    Kind kind = Kind::Adjacent;
    QList<VisualFormatPredicate> predicates;  // for Explicit
};

struct VisualFormatView {
    QString name;
    QList<VisualFormatPredicate> predicates;
};

struct ParsedVisualFormat {
    Qt::Orientation orientation = Qt::Horizontal;
    bool leadingSuperview = false;
    bool trailingSuperview = false;
    int leadingSuperviewPosition = -1;
    int trailingSuperviewPosition = -1;
    VisualFormatConnection leadingConnection;  // between "|" and the first view
    QList<VisualFormatView> views;
    QList<VisualFormatConnection> connections;  // connections[i] joins views[i] and views[i + 1]
    VisualFormatConnection trailingConnection;  // between the last view and "|"
};

class VisualFormatParser {
public:
    VisualFormatParser(const QString &format, const QHash<QString, double> &metrics,
                       const QHash<QString, QWidget *> &views);

    // Throws VisualFormatError.
    ParsedVisualFormat parse();

private:
    void parseOrientation(ParsedVisualFormat &result);
    VisualFormatView parseView();
    VisualFormatConnection parseConnection();
    QList<VisualFormatPredicate> parsePredicateList(bool viewsAllowed);
    VisualFormatPredicate parsePredicate(bool viewsAllowed);
    LayoutRelation parseRelation();
    double parsePriority();
    double parseConstant(const char *what);
    QString parseName(const char *what);
    bool atNumber() const;
    double parseNumber(bool signAllowed);

    void skipBlanks();
    bool atEnd() const { return pos_ >= format_.size(); }
    QChar peek() const { return atEnd() ? QChar() : format_.at(pos_); }
    bool consume(QChar c);
    void expect(QChar c, const char *what);
    [[noreturn]] void fail(const QString &reason) const;
    [[noreturn]] void failAt(const QString &reason, int position) const;

    QString format_;
    const QHash<QString, double> &metrics_;
    const QHash<QString, QWidget *> &views_;
    int pos_ = 0;
};

}  // namespace platform
