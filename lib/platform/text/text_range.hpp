#pragma once
// A range of UTF-16 code units in a string: location and length, as QString counts.

#include <QtGlobal>

namespace platform {

struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool contains(qsizetype index) const { return index >= location && index < end(); }
    bool intersects(const TextRange &other) const { return location < other.end() && other.location < end(); }
    friend bool operator==(const TextRange &, const TextRange &) = default;
};

}  // namespace platform
