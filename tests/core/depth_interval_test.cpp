// The 95 % interval of a crack depth: how often it holds the true depth on synthetic sites, and
// how it answers to the sampling, the scatter, the fit's method and the depth rule.
#include "core/analysis/depth_interval.h"
#include "synthetic_sites.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace crackdepth {
namespace {

using testing::makeSyntheticSite;
using testing::OnsetRandom;
using testing::SiteSpec;
using testing::SyntheticCrack;

constexpr double kVelocity = 4.0; // mm/us
constexpr double kZeroOffset = 2.0;

// A point picked at the sample nearest its true arrival `transit`.
IntervalPoint pickedAt(float distance, double transit, float dt) {
    IntervalPoint point;
    point.timing.distance = distance;
    point.timing.samplingInterval = dt;
    point.timing.transitTime = static_cast<float>(std::lround(transit / dt)) * dt;
    return point;
}

// A site without pick noise: a non-crossing line at 100 … 300 mm and a crack of `depth` mm
// crossed at the given distances.
DepthIntervalInput cleanCrack(double depth, float dt, const std::vector<float>& distances) {
    DepthIntervalInput input;
    for (const float distance : {100.0f, 150.0f, 200.0f, 250.0f, 300.0f}) {
        input.nonCrossing.push_back(
            pickedAt(distance, (distance + kVelocity * kZeroOffset) / kVelocity, dt));
    }
    for (const float distance : distances) {
        const double half = (distance + kVelocity * kZeroOffset) / 2.0;
        input.crossing.push_back(
            pickedAt(distance, 2.0 * std::sqrt(half * half + depth * depth) / kVelocity, dt));
    }
    return input;
}

const std::vector<float> kCrossing = {100, 150, 200, 250, 300, 350};

float widthOf(const std::optional<DepthInterval>& interval) {
    return interval ? interval->high - interval->low : -1.0f;
}

bool holds(const std::optional<DepthInterval>& interval, double depth) {
    return interval && interval->low <= depth && depth <= interval->high;
}

// On a few hundred cracks of mixed sites (sampling, points, methods, reversal points, the
// usual and the noisy picks) the true depth lies in the interval about 95 % of the time.
TEST(DepthInterval, HoldsTheTrueDepthAboutNineteenTimesInTwenty) {
    int cracks = 0;
    int covered = 0;
    for (const testing::PickNoise noise : {testing::kUsualPicks, testing::kNoisyPicks}) {
        OnsetRandom random(noise.core < 1 ? 7 : 8);
        SiteSpec spec;
        spec.noise = noise;
        for (int site = 0; site < 80; ++site) {
            for (const SyntheticCrack& crack : makeSyntheticSite(random, spec).cracks) {
                const std::optional<DepthInterval> interval = CrackDepthInterval(crack.input);
                if (interval) {
                    ++cracks;
                    covered += holds(interval, crack.depth) ? 1 : 0;
                }
            }
        }
    }
    ASSERT_GT(cracks, 300);
    const double coverage = static_cast<double>(covered) / cracks;
    EXPECT_GT(coverage, 0.85);
    EXPECT_LT(coverage, 0.99);
}

// A site of the usual size gets every draw; a line of thousands of points fewer, within a
// bounded cost, and still an interval round its depth.
TEST(DepthInterval, LongLinesGetFewerDrawsAndStillAnInterval) {
    const struct {
        std::size_t points;
        int draws;
    } cases[] = {{6, kDepthIntervalDraws},         {24, kDepthIntervalDraws},
                 {48, kDepthIntervalDraws},        {96, kDepthIntervalDraws / 2},
                 {2000, kLeastDepthIntervalDraws}, {65535 * 2, kLeastDepthIntervalDraws}};
    for (const auto& c : cases) {
        EXPECT_EQ(depthIntervalDraws(c.points), c.draws) << c.points << " points";
    }
    std::vector<float> distances;
    for (int i = 0; i < 1000; ++i) {
        distances.push_back(100.0f + 0.5f * static_cast<float>(i));
    }
    DepthIntervalInput input = cleanCrack(150, 0.5f, distances);
    const auto interval = CrackDepthInterval(input);
    ASSERT_TRUE(interval);
    EXPECT_TRUE(holds(interval, 150.0));
    EXPECT_LT(widthOf(interval), 30.0f);
}

TEST(DepthInterval, TheSameInputGivesTheSameIntervalBitForBit) {
    OnsetRandom random(3);
    const SyntheticCrack crack = makeSyntheticSite(random, SiteSpec{}).cracks[0];
    const std::optional<DepthInterval> first = CrackDepthInterval(crack.input);
    const std::optional<DepthInterval> second = CrackDepthInterval(crack.input);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(first->low), std::bit_cast<std::uint32_t>(second->low));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(first->high),
              std::bit_cast<std::uint32_t>(second->high));
    EXPECT_EQ(first->level, 0.95);
    EXPECT_LT(first->low, first->high);
}

TEST(DepthInterval, NoneWhereTheDepthIsUndefined) {
    const struct {
        const char* name;
        std::function<void(DepthIntervalInput&)> spoil;
    } cases[] = {
        {"one non-crossing point: no fit",
         [](DepthIntervalInput& in) { in.nonCrossing.resize(1); }},
        {"no sampling interval on the line: no fit",
         [](DepthIntervalInput& in) { in.nonCrossing[2].timing.samplingInterval = 0; }},
        {"no crossing points", [](DepthIntervalInput& in) { in.crossing.clear(); }},
        {"every crossing time no longer than the straight path's",
         [](DepthIntervalInput& in) {
             for (IntervalPoint& point : in.crossing) {
                 point.timing.transitTime = point.timing.distance / static_cast<float>(kVelocity);
             }
         }},
        {"every crossing point excluded by hand",
         [](DepthIntervalInput& in) {
             for (IntervalPoint& point : in.crossing) {
                 point.timing.manualMark = kManualExcludeMark;
             }
         }},
        {"a reversal point past the line's end",
         [](DepthIntervalInput& in) {
             in.reversal = {true, 20};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DepthIntervalInput input = cleanCrack(120, 0.5f, kCrossing);
        ASSERT_TRUE(CrackDepthInterval(input));
        c.spoil(input);
        EXPECT_FALSE(CrackDepthInterval(input));
    }
}

TEST(DepthInterval, CoarserSamplingGivesAWiderInterval) {
    const auto fine = CrackDepthInterval(cleanCrack(120, 0.1f, kCrossing));
    const auto coarse = CrackDepthInterval(cleanCrack(120, 1.0f, kCrossing));
    ASSERT_TRUE(fine && coarse);
    EXPECT_TRUE(holds(fine, 120));
    EXPECT_TRUE(holds(coarse, 120));
    EXPECT_GT(widthOf(coarse), 3 * widthOf(fine));
}

// Scatter of the picks, whether the crossing estimates show it, the non-crossing line's
// residuals show it or a confident suggestion says so, widens the interval.
TEST(DepthInterval, MoreScatterGivesAWiderInterval) {
    const DepthIntervalInput clean = cleanCrack(120, 0.25f, kCrossing);
    const float cleanWidth = widthOf(CrackDepthInterval(clean));
    const struct {
        const char* name;
        std::function<void(DepthIntervalInput&)> scatter;
    } cases[] = {
        {"crossing picks alternately early and late",
         [](DepthIntervalInput& in) {
             for (std::size_t i = 0; i < in.crossing.size(); ++i) {
                 in.crossing[i].timing.transitTime += i % 2 == 0 ? -1.5f : 1.5f;
             }
         }},
        {"non-crossing picks alternately early and late",
         [](DepthIntervalInput& in) {
             for (std::size_t i = 0; i < in.nonCrossing.size(); ++i) {
                 in.nonCrossing[i].timing.transitTime += i % 2 == 0 ? -1.5f : 1.5f;
             }
         }},
        {"confident suggestions 1.5 us off every crossing pick",
         [](DepthIntervalInput& in) {
             for (IntervalPoint& point : in.crossing) {
                 point.suggestionOffset = 1.5f;
             }
         }},
        {"confident suggestions 1.5 us off every non-crossing pick",
         [](DepthIntervalInput& in) {
             for (IntervalPoint& point : in.nonCrossing) {
                 point.suggestionOffset = -1.5f;
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DepthIntervalInput input = clean;
        c.scatter(input);
        EXPECT_GT(widthOf(CrackDepthInterval(input)), 2 * cleanWidth);
    }
}

// The two-point fit rests on point 0 and its partner alone: evidence against either pick widens
// the interval, against any other non-crossing pick changes nothing.
TEST(DepthInterval, TwoPointFitAnswersToItsTwoPicksAlone) {
    DepthIntervalInput input = cleanCrack(120, 0.25f, kCrossing);
    input.method = RegressionMethod::TwoPoint;
    input.partner = 3;
    const auto measured = CrackDepthInterval(input);
    ASSERT_TRUE(measured);
    EXPECT_TRUE(holds(measured, 120));
    for (std::size_t doubted = 0; doubted < input.nonCrossing.size(); ++doubted) {
        SCOPED_TRACE(doubted);
        DepthIntervalInput changed = input;
        changed.nonCrossing[doubted].suggestionOffset = 1.0f;
        const float width = widthOf(CrackDepthInterval(changed));
        if (doubted == 0 || doubted == 3) {
            EXPECT_GT(width, 1.5f * widthOf(measured));
        } else {
            EXPECT_EQ(width, widthOf(measured));
        }
    }
}

// Round a phase reversal the depth is the reversal point's and its neighbours' estimates: a
// wild pick outside them changes nothing, one among them widens the interval.
TEST(DepthInterval, ReversalRuleLooksAtTheReversalNeighbourhoodAlone) {
    DepthIntervalInput input = cleanCrack(120, 0.25f, kCrossing);
    input.reversal = {true, 3}; // 250 mm: the first half spacing past 120 mm
    const auto measured = CrackDepthInterval(input);
    ASSERT_TRUE(measured);
    EXPECT_TRUE(holds(measured, 120));

    DepthIntervalInput outside = input;
    outside.crossing[0].timing.transitTime += 5.0f;
    outside.crossing[0].suggestionOffset = 5.0f;
    const auto unchanged = CrackDepthInterval(outside);
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(unchanged->low, measured->low);
    EXPECT_EQ(unchanged->high, measured->high);

    DepthIntervalInput inside = input;
    inside.crossing[4].timing.transitTime += 5.0f;
    inside.crossing[4].suggestionOffset = 5.0f;
    EXPECT_GT(widthOf(CrackDepthInterval(inside)), 3 * widthOf(measured));
}

} // namespace
} // namespace crackdepth
