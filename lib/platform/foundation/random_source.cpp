/*
 * Seeds and draws from one Mersenne Twister engine per source, so each draw shifts what later
 * draws and shuffles return.
 */
#include "random_source.hpp"

#include <array>

namespace platform {

RandomSource &RandomSource::shared()
{
    static RandomSource source;
    return source;
}

RandomSource::RandomSource()
{
    reseedUnpredictably();
}

void RandomSource::seed(std::uint64_t value)
{
    engine_.seed(value);
}

void RandomSource::reseedUnpredictably()
{
    std::random_device device;
    std::array<std::uint32_t, 8> words{};
    for (auto &word : words)
        word = device();
    std::seed_seq sequence(words.begin(), words.end());
    engine_.seed(sequence);
}

std::uint64_t RandomSource::below(std::uint64_t n)
{
    // Without this return, n - 1 would wrap to the largest 64-bit value and the draw would span
    // the full range.
    if (n == 0)
        return 0;
    // The distribution rejects the engine's values that would favour the low numbers.
    return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(engine_);
}

}  // namespace platform
