#pragma once
// Fonts by family name as the documents and views ask for them. The families they name
// ("Geneva", "Helvetica", "Times", "Courier") are usually absent on Linux, and a QFont of an
// absent family is matched by fontconfig to whatever it likes. A provided font names only the
// requested family (so family(), pointSizeF() and weight() report what was asked for and nothing
// downstream has to know about the substitution); the family's fallbacks are registered with Qt
// as its substitutes — DejaVu Sans, Liberation Sans, Nimbus Sans for the sans-serif families, the
// matching serif and monospace lists for the others — with the style hint as the last resort.
// Every call makes a new QFont: callers may change it freely.

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

class FontProvider {
public:
    // The font of `family` at `pointSize` points with the given weight and slant. An empty family
    // means the application's default font family. A size ≤ 0 keeps the default font's size.
    static QFont font(const QString &family, qreal pointSize, QFont::Weight weight = QFont::Normal,
                      bool italic = false);
    static QFont boldFont(const QString &family, qreal pointSize) { return font(family, pointSize, QFont::Bold); }

    // The style of a family the provider knows by name (sans serif for anything it does not know).
    static QFont::StyleHint styleHint(const QString &family);
    // The families tried after the requested one, in order, for that style.
    static QStringList fallbackFamilies(QFont::StyleHint hint);

private:
    // Makes the fallbacks of the style Qt's substitutes for the family, unless it has some already.
    static void registerFallbacks(const QString &family, QFont::StyleHint hint);
};

}  // namespace platform
