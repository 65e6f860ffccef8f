#pragma once
// Template folders on disk for the template tests: files written byte for byte, and packages
// written by the program's own document.

#include "document/lx_kestro_document.hpp"

#include <QDir>
#include <QFile>
#include <QString>
#include <initializer_list>
#include <utility>

namespace template_test {

// Writes `bytes` to dir/relative, making the folders on the way.
inline void write_file(const QString &dir, const QString &relative, const QByteArray &bytes)
{
    const QString path = dir + u'/' + relative;
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// A template folder with its title and description in each language (code, title, description),
// and its package holding `text`; none for a null text.
inline void add_template(const QString &dir, const QString &name,
                         std::initializer_list<std::pair<const char *, std::pair<const char *, const char *>>> texts,
                         const QString &text = QStringLiteral("Ein _Text_."))
{
    for (const auto &[code, words] : texts) {
        write_file(dir, name + QStringLiteral("/title_%1.txt").arg(QLatin1String(code)), words.first);
        write_file(dir, name + QStringLiteral("/description_%1.txt").arg(QLatin1String(code)), words.second);
    }
    if (!text.isNull()) {
        LXKestroDocument document;
        document.setString(text);
        document.saveToURL(dir + u'/' + name + QStringLiteral("/template.kestro"));
    }
}

}  // namespace template_test
