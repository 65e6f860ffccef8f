#pragma once
// A word-form lexicon in the compact file format that tools/lexicon/build-lexicon.mjs writes: a
// hash table of UTF-8 word forms, each with its set of fine word classes. The file is mapped into
// memory, checked once (header, sizes, checksum) and then read in place; a lookup hashes the word
// and probes the table, without allocating.

#include "platform/text/lex_class.hpp"

#include <QFile>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>

namespace platform {

class Lexicon {
public:
    // Opens and checks the file. Never throws: on failure the lexicon is invalid and error() says
    // why (missing, unreadable, not a lexicon, damaged).
    static std::unique_ptr<Lexicon> open(const QString &path);

    bool isValid() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    QString language() const { return language_; }  // "de", "en"
    quint32 size() const { return entryCount_; }    // number of word forms
    qint64 byteSize() const { return fileSize_; }

    // The entry of the exact form (case matters); an empty entry when the form is unknown.
    LexEntry lookup(QStringView word) const;
    // The entry of the two forms written as one word ("fest" and "stellt": "feststellt"), without
    // building the word.
    LexEntry lookup(QStringView first, QStringView second) const;
    LexEntry lookupUtf8(const char *bytes, int length) const;

    static quint32 hashUtf8(const unsigned char *bytes, int length);

    ~Lexicon();

private:
    Lexicon() = default;
    bool map(const QString &path);
    bool checkHeader();
    LexEntry valueAt(quint32 index) const;

    QString error_;
    QString language_;
    std::unique_ptr<QFile> file_;
    const uchar *data_ = nullptr;
    qint64 fileSize_ = 0;
    quint32 slotCount_ = 0;
    quint32 entryCount_ = 0;
    quint32 valueCount_ = 0;
    quint32 stringBytes_ = 0;
    const uchar *slots_ = nullptr;
    const uchar *values_ = nullptr;
    const uchar *strings_ = nullptr;
};

}  // namespace platform
