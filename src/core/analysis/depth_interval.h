// How sure a crack depth is: a 95 % interval round it, from how uncertain the picks and the
// fit of the non-crossing line are and how much the estimates behind the depth scatter.
#pragma once

#include "core/analysis/crack_evaluation.h"
#include "core/analysis/fit.h"
#include "core/analysis/point_timing.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace crackdepth {

struct DepthInterval {
    float low = 0;  // mm
    float high = 0; // mm
    double level = 0.95;
};

// A point as the interval sees it: its timing, and the evidence on its pick's error where a
// confident onset suggestion exists.
struct IntervalPoint {
    PointTiming timing;
    std::optional<float> suggestionOffset; // pick − confident suggestion, us
};

// One crack: the non-crossing line with the method and partner of its fit, and the crossing
// line with its reversal point.
struct DepthIntervalInput {
    std::vector<IntervalPoint> nonCrossing;
    std::vector<IntervalPoint> crossing;
    RegressionMethod method = RegressionMethod::Regression;
    std::int32_t partner = 1; // the two-point method's partner of point 0
    ReversalPoint reversal;
};

// The number of draws of the Monte Carlo behind an interval, and its fixed seed: the same
// input gives the same interval, bit for bit. A draw costs in proportion to the points of the
// two lines: a site of the usual size (up to a few dozen points) gets every draw, a larger
// one as many as kDepthIntervalPointDraws point evaluations allow, but never fewer than
// kLeastDepthIntervalDraws, so that the window stays responsive on lines of thousands of
// points, whose many estimates need the draws' tails less.
inline constexpr int kDepthIntervalDraws = 2000;
inline constexpr int kLeastDepthIntervalDraws = 100;
inline constexpr std::int64_t kDepthIntervalPointDraws = 2000 * 48;
int depthIntervalDraws(std::size_t points);
inline constexpr std::uint64_t kDepthIntervalSeed = 0x6372'6163'6b64'6570; // "crackdep"

// The 95 % interval of the crack's depth; none where the crack depth is undefined (no fit, no
// estimate to average).
std::optional<DepthInterval> CrackDepthInterval(const DepthIntervalInput& input);

} // namespace crackdepth
