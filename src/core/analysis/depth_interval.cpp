#include "core/analysis/depth_interval.h"

#include "core/common/mersenne_twister.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

namespace crackdepth {
namespace {

// The 97.5 % point of the standard normal distribution: a two-sided 95 % interval.
constexpr double kZ975 = 1.959964;

// The Mersenne Twister (std::mt19937_64's numbers) gives the same numbers everywhere; the standard
// distributions do not, and neither do log and cos from one platform's library to another's. The
// normal draw is therefore the sum of twelve uniform 16-bit integers less six (in units of 2^16):
// integer sums and one exact conversion, with mean 0 and variance 1 and quantiles within 0.01 of
// the normal's out to the 99th percentile.
class IntervalRandom {
public:
    explicit IntervalRandom(std::uint64_t seed) : engine_(seed) {}

    // [0, 1)
    double uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

    double normal() {
        std::uint64_t sum = 0;
        for (int k = 0; k < 3; ++k) {
            const std::uint64_t bits = engine_();
            sum += (bits & 0xffffu) + ((bits >> 16) & 0xffffu) + ((bits >> 32) & 0xffffu) +
                   (bits >> 48);
        }
        // Each 16-bit value u stands for (u + 0.5) / 2^16, uniform over (0, 1).
        return (static_cast<double>(sum) + 6.0) * 0x1.0p-16 - 6.0;
    }

private:
    MersenneTwister64 engine_;
};

// The 97.5 % point of Student's t distribution with `dof` degrees of freedom.
double studentT975(std::size_t dof) {
    static constexpr std::array<double, 20> kTable = {
        12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
        2.201,  2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086};
    if (dof == 0) {
        return HUGE_VAL;
    }
    return dof <= kTable.size() ? kTable[dof - 1] : kZ975 + 2.4 / static_cast<double>(dof);
}

// How a point's transit time may be off the true one: uniformly within half a sample (the
// pick is a whole sample), and normally with `sigma` us beyond that.
struct TimingNoise {
    double halfSample = 0; // us
    double sigma = 0;      // us
    double variance() const { return halfSample * halfSample / 3.0 + sigma * sigma; }
};

// A confident suggestion lands within about a sample of the true onset; a pick `offset` us away
// from it is off by about that much, one way or the other (which of the two is right the
// offset does not say, so the draw is symmetric round the pick).
TimingNoise pickNoise(const IntervalPoint& point) {
    TimingNoise noise;
    noise.halfSample = 0.5 * std::fabs(static_cast<double>(point.timing.samplingInterval));
    if (point.suggestionOffset) {
        noise.sigma = std::fabs(static_cast<double>(*point.suggestionOffset));
    }
    return noise;
}

std::vector<PointTiming> timingsOf(const std::vector<IntervalPoint>& points) {
    std::vector<PointTiming> timings;
    timings.reserve(points.size());
    for (const IntervalPoint& point : points) {
        timings.push_back(point.timing);
    }
    return timings;
}

double meanOf(std::span<const double> values) {
    double sum = 0;
    for (const double v : values) {
        sum += v;
    }
    return sum / static_cast<double>(values.size());
}

// The sample variance (n − 1), 0 for fewer than two values.
double varianceOf(std::span<const double> values) {
    if (values.size() < 2) {
        return 0;
    }
    const double mean = meanOf(values);
    double squares = 0;
    for (const double v : values) {
        squares += (v - mean) * (v - mean);
    }
    return squares / static_cast<double>(values.size() - 1);
}

// The share `p` of the sorted values, between neighbouring values.
// The p-quantiles of `values`, each interpolated between the two order statistics around
// p·(n − 1), for ascending p. Only those order statistics are put in place (a partial
// selection each), not the whole sequence sorted: the same numbers as of the sorted values.
template <std::size_t N>
std::array<double, N> quantilesOf(std::vector<double>& values, const std::array<double, N>& ps) {
    std::array<double, N> quantiles{};
    const auto begin = values.begin();
    auto placedUpTo = begin; // the order statistics before this are in place
    for (std::size_t q = 0; q < N; ++q) {
        const double at = ps[q] * static_cast<double>(values.size() - 1);
        const auto below = static_cast<std::ptrdiff_t>(at);
        const auto lower = begin + below;
        if (lower >= placedUpTo) {
            std::nth_element(placedUpTo, lower, values.end());
            placedUpTo = lower + 1;
        }
        if (lower + 1 == values.end()) {
            quantiles[q] = *lower;
            continue;
        }
        // The next order statistic is the least of those above, all of them at least *lower.
        const double upper = *std::min_element(lower + 1, values.end());
        const double part = at - static_cast<double>(below);
        quantiles[q] = *lower + part * (upper - *lower);
    }
    return quantiles;
}

// Squared timing deviations (us²) the measurement shows, with their degrees of freedom and
// the variance the picks' noise explains of them.
struct Scatter {
    double squares = 0;
    std::size_t dof = 0;
    double modelled = 0; // summed over the deviations' points
    std::size_t points = 0;
};

// The non-crossing points' residuals about a regression through three points or more, in time
// (over n − 2 degrees of freedom); the two-point line always passes through its two points.
Scatter lineScatter(std::span<const PointTiming> line, const std::vector<TimingNoise>& noise,
                    const LineFit& fit, RegressionMethod method) {
    Scatter scatter;
    if (method != RegressionMethod::Regression || line.size() < 3 || fit.B == 0.0f) {
        return scatter;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        const double residual =
            (line[i].distance - (fit.A + fit.B * line[i].transitTime)) / static_cast<double>(fit.B);
        scatter.squares += residual * residual;
        scatter.modelled += noise[i].variance();
    }
    scatter.dof = line.size() - 2;
    scatter.points = line.size();
    return scatter;
}

// The estimates' deviations from their mean turned into time: an estimate h from a transit
// time t moves by dh/dt = t·B²/(4h) (over k − 1 degrees of freedom).
Scatter estimateScatter(std::span<const PointTiming> crack, std::span<const PointDepth> points,
                        const std::vector<TimingNoise>& noise, const LineFit& fit) {
    Scatter scatter;
    double sum = 0;
    for (const PointDepth& point : points) {
        if (point.averaged) {
            sum += *point.averaged;
            ++scatter.points;
        }
    }
    if (scatter.points < 2) {
        return Scatter{};
    }
    const double mean = sum / static_cast<double>(scatter.points);
    const double b = fit.B;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].averaged) {
            const double h = *points[i].averaged;
            const double slope = crack[i].transitTime * b * b / (4.0 * h);
            const double deviation = (h - mean) / slope;
            scatter.squares += deviation * deviation;
            scatter.modelled += noise[i].variance();
        }
    }
    scatter.dof = scatter.points - 1;
    return scatter;
}

// The timing variance of the non-crossing picks beyond what their noise explains. Picks of one
// site share their noise, so the line's residuals and the crack's estimates pool their
// evidence; the pooled estimate is widened by Student's t for its few degrees of freedom (the
// ratio of the variances t²/z²). Without residuals (a two-point fit) the crack's estimates
// alone speak for the picks of the line.
double unexplainedLineVariance(const Scatter& line, const Scatter& estimates) {
    const std::size_t dof = line.dof + estimates.dof;
    if (dof == 0) {
        return 0;
    }
    const double observed = (line.squares + estimates.squares) / static_cast<double>(dof);
    const double modelled =
        (line.modelled + estimates.modelled) / static_cast<double>(line.points + estimates.points);
    const double t = studentT975(dof) / kZ975;
    return t * t * std::max(0.0, observed - modelled);
}

void drawTimes(std::span<const PointTiming> nominal, const std::vector<TimingNoise>& noise,
               IntervalRandom& random, std::vector<PointTiming>& drawn) {
    for (std::size_t i = 0; i < nominal.size(); ++i) {
        const TimingNoise& n = noise[i];
        const double offset =
            n.halfSample * (2.0 * random.uniform() - 1.0) + n.sigma * random.normal();
        drawn[i].transitTime =
            static_cast<float>(static_cast<double>(nominal[i].transitTime) + offset);
    }
}

} // namespace

int depthIntervalDraws(std::size_t points) {
    const auto affordable =
        kDepthIntervalPointDraws / std::max<std::int64_t>(1, static_cast<std::int64_t>(points));
    return static_cast<int>(
        std::clamp<std::int64_t>(affordable, kLeastDepthIntervalDraws, kDepthIntervalDraws));
}

std::optional<DepthInterval> CrackDepthInterval(const DepthIntervalInput& input) {
    const std::vector<PointTiming> nonCrossing = timingsOf(input.nonCrossing);
    const std::vector<PointTiming> crossing = timingsOf(input.crossing);
    const std::optional<LineFit> fit = FitTimings(nonCrossing, input.method, input.partner);
    std::vector<PointDepth> points(crossing.size());
    const std::optional<float> depth = EvaluateDepths(crossing, fit, input.reversal, points);
    if (!fit || !depth) {
        return std::nullopt;
    }
    std::vector<double> estimates; // the measured estimates behind the depth
    for (const PointDepth& point : points) {
        if (point.averaged) {
            estimates.push_back(*point.averaged);
        }
    }

    std::vector<TimingNoise> lineNoise;
    for (const IntervalPoint& point : input.nonCrossing) {
        lineNoise.push_back(pickNoise(point));
    }
    std::vector<TimingNoise> crackNoise;
    for (const IntervalPoint& point : input.crossing) {
        crackNoise.push_back(pickNoise(point));
    }
    const double unexplained =
        unexplainedLineVariance(lineScatter(nonCrossing, lineNoise, *fit, input.method),
                                estimateScatter(crossing, points, crackNoise, *fit));
    for (TimingNoise& noise : lineNoise) {
        noise.sigma = std::sqrt(noise.sigma * noise.sigma + unexplained);
    }

    // Each draw moves every pick by its noise and runs the fit and the depth rule again (so
    // the keep rule decides afresh which estimates count): `joint` with the fit of the drawn
    // non-crossing picks, `crackOnly` with the fit as measured, which isolates what the
    // crossing picks alone make the depth vary.
    IntervalRandom random(kDepthIntervalSeed);
    std::vector<PointTiming> drawnLine = nonCrossing;
    std::vector<PointTiming> drawnCrack = crossing;
    std::vector<double> joint;
    std::vector<double> crackOnly;
    const int draws = depthIntervalDraws(nonCrossing.size() + crossing.size());
    joint.reserve(static_cast<std::size_t>(draws));
    crackOnly.reserve(static_cast<std::size_t>(draws));
    for (int draw = 0; draw < draws; ++draw) {
        drawTimes(nonCrossing, lineNoise, random, drawnLine);
        drawTimes(crossing, crackNoise, random, drawnCrack);
        const std::optional<LineFit> drawnFit = FitTimings(drawnLine, input.method, input.partner);
        if (const auto h = EvaluateDepths(drawnCrack, drawnFit, input.reversal, points)) {
            joint.push_back(*h);
        }
        if (const auto h = EvaluateDepths(drawnCrack, fit, input.reversal, points)) {
            crackOnly.push_back(*h);
        }
    }

    // The estimates behind the depth scatter because of the crossing picks and of all the
    // draws do not model: distances, a crack that is not plane, paths that bend. Their
    // standard error of the mean (widened by Student's t for few estimates) measures the
    // crossing part directly; the draws' `crackOnly` spread predicts the same part from the
    // picks. The larger of the two counts, never their sum, which would count the pick noise
    // twice: what the scatter shows beyond the draws is added in quadrature to each side of
    // the draws' interval. The fit's uncertainty moves all estimates together and so never
    // shows in their scatter; the draws carry it alone, through the non-crossing picks' noise
    // widened above by what the residuals and the estimates show. Draws in which the depth is
    // undefined (no estimate left) give no depth and are left out.
    double beyondDraws = 0;
    if (estimates.size() >= 2) {
        const double t = studentT975(estimates.size() - 1) / kZ975;
        const double scatter =
            t * t * varianceOf(estimates) / static_cast<double>(estimates.size());
        const double predicted = crackOnly.size() >= 2 ? varianceOf(crackOnly) : 0.0;
        beyondDraws = std::max(0.0, scatter - predicted);
    }
    const double extra = kZ975 * std::sqrt(beyondDraws);

    const auto measured = static_cast<double>(*depth);
    double centre = measured;
    double below = 0;
    double above = 0;
    if (!joint.empty()) {
        const auto [low, middle, high] = quantilesOf<3>(joint, {0.025, 0.5, 0.975});
        centre = middle;
        below = centre - low;
        above = high - centre;
    }
    DepthInterval interval;
    // The measured depth lies inside its own interval whatever the draws' centre.
    interval.low =
        static_cast<float>(std::min(centre - std::sqrt(below * below + extra * extra), measured));
    interval.high =
        static_cast<float>(std::max(centre + std::sqrt(above * above + extra * extra), measured));
    return interval;
}

} // namespace crackdepth
