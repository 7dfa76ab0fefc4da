// The interval's generator gives the very numbers of std::mt19937_64, so that an interval is
// the same whichever of the two draws it, on every platform.
#include "core/common/mersenne_twister.h"

#include <gtest/gtest.h>
#include <random>

namespace crackdepth {
namespace {

TEST(MersenneTwister64, GivesTheNumbersOfTheStandardEngine) {
    for (const std::uint64_t seed : {0ULL, 1ULL, 5489ULL, 0x5eed5eedULL, ~0ULL}) {
        std::mt19937_64 standard(seed);
        MersenneTwister64 ours(seed);
        // Past several refills of the state, where the two halves of the recurrence meet.
        for (int i = 0; i < 5000; ++i) {
            ASSERT_EQ(ours(), standard()) << "seed " << seed << ", number " << i;
        }
    }
}

} // namespace
} // namespace crackdepth
