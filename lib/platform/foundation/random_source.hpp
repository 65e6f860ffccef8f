#pragma once
// A source of random choices: the program's shared one, unseeded, or one of its own that a caller
// hands to the code that draws (seeded in tests and by the tools, so that a run repeats).

#include <QList>
#include <cstdint>
#include <random>

namespace platform {

class RandomSource {
public:
    static RandomSource &shared();

    // Seeded unpredictably.
    RandomSource();
    explicit RandomSource(std::uint64_t value) { seed(value); }

    void seed(std::uint64_t value);  // makes every later draw repeatable
    void reseedUnpredictably();

    // A whole number drawn uniformly from 0 to n - 1; 0 when n is 0.
    std::uint64_t below(std::uint64_t n);

    // The uniform shuffle: for i from the length down to 1, swap positions i - 1 and below(i).
    template <typename T>
    void shuffle(QList<T> &list)
    {
        for (qsizetype i = list.size(); i >= 1; --i) {
            const auto j = qsizetype(below(std::uint64_t(i)));
            list.swapItemsAt(i - 1, j);
        }
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
