#pragma once
// Whole-file text reading and writing. Failures are reported by exceptions, never swallowed.

#include <QString>

class LXFileHelperModule {
public:
    // The whole file decoded as UTF-8 (the encoding argument does not change the reading).
    // Throws std::runtime_error when the file cannot be opened or read.
    static QString read_file(const QString &path, const QString &encoding = QStringLiteral("UTF-8"));

    // Creates or truncates the file and writes the content in the encoding ("UTF-8" or "ISO-8859-1"
    // / "Latin-1"). Throws std::runtime_error when the file cannot be written or a character has no
    // form in the encoding; in that case the file is left as it was.
    static void write_to_file(const QString &path, const QString &content,
                              const QString &encoding = QStringLiteral("UTF-8"));
    static void write_file(const QString &path, const QString &content, const QString &encoding)
    {
        write_to_file(path, content, encoding);
    }
};
