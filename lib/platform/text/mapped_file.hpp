#pragma once
// A data file of the bundle (a lexicon, a word-class model) mapped into memory read only, so
// that every process shares one copy and opening it costs no read.

#include <QFile>
#include <QString>

#include <memory>
#include <optional>

namespace platform::text {

struct MappedFile {
    std::unique_ptr<QFile> file;  // keeps the mapping alive
    const uchar *data = nullptr;
    qint64 size = 0;
};

// Maps `path` into `into`; a file shorter than `minimumSize` counts as damaged. On failure the
// message names the file as `what` (e.g. "lexicon file") and says why, and `into` is unchanged.
std::optional<QString> mapReadOnly(const QString &path, const QString &what, qint64 minimumSize, MappedFile &into);

}  // namespace platform::text
