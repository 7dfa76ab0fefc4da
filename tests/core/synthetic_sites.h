// Synthetic measuring sites with a known crack depth, for the tests and the calibration of the
// depth interval: one non-crossing line and a few cracks of one concrete, their transit times
// from the geometry, their picks off the true first arrival as the onset suggestion's are on
// synthetic records (bench/onset_accuracy), and per point the offset of a confident suggestion
// where the record would have one.
//
// The geometry follows the straight-line method's own model: an instrument zero offset t0
// acts as an extra path v·t0 between the transducers, which the fit of the non-crossing line
// finds as −A. So a non-crossing point at distance L arrives at (L + v·t0)/v and a crossing
// point at 2·√(((L + v·t0)/2)² + h²)/v, and perfect picks give the true depth exactly. Each
// record's window opens at an acquisition delay (a whole number of samples), which the transit
// time adds back.
#pragma once

#include "core/analysis/depth_interval.h"
#include "onset_waveforms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace crackdepth::testing {

// How far picks and suggestions fall from the true onset, in samples, at one noise level of
// bench/onset_accuracy: the suggestion's spread there is a core of small errors and a few
// larger misses; a confident suggestion exists for `confidentShare` of the records and lies
// within about a sample of the onset.
struct PickNoise {
    const char* name = "";
    double core = 0;           // standard deviation of the usual pick error, samples
    double missShare = 0;      // share of picks that miss by more
    double missLeast = 0;      // a miss is this …
    double missMost = 0;       // … to this many samples, late twice as often as early
    double confidentShare = 0; // share of records with a confident suggestion
    double suggestionCore = 0; // standard deviation of a confident suggestion's error, samples
};

// 40, 30 and 20 dB: suggestion spreads of 0.4, 1.0 and 2.9 samples with 98 %, 86 % and 1 %
// confident.
inline constexpr PickNoise kQuietPicks{"40 dB", 0.35, 0.005, 2, 4, 0.98, 0.35};
inline constexpr PickNoise kUsualPicks{"30 dB", 0.6, 0.03, 2, 6, 0.86, 0.5};
inline constexpr PickNoise kNoisyPicks{"20 dB", 1.8, 0.08, 4, 12, 0.05, 0.8};

struct SiteSpec {
    PickNoise noise = kUsualPicks;
    std::optional<double> samplingInterval; // us; otherwise log-uniform over 0.1–1
    std::optional<int> points;              // per line; otherwise 3–12 for each line
    int cracks = 2;
    double twoPointShare = 0.2; // sites fitted by the two-point method
    double reversalShare = 0.3; // cracks whose engineer set a reversal point
};

struct SyntheticCrack {
    double depth = 0; // true, mm
    DepthIntervalInput input;
};

struct SyntheticSite {
    double velocity = 0;   // mm/us
    double zeroOffset = 0; // us
    double samplingInterval = 0;
    std::vector<SyntheticCrack> cracks;
};

// Distances from `first` by `step`, rounded to 10 mm as an engineer marks them.
inline std::vector<float> syntheticDistances(double first, double step, int count) {
    std::vector<float> distances;
    for (int k = 0; k < count; ++k) {
        distances.push_back(static_cast<float>(10.0 * std::round((first + k * step) / 10.0)));
    }
    return distances;
}

// The pick error of one record, samples.
inline double syntheticPickError(OnsetRandom& random, const PickNoise& noise) {
    if (random.uniform() < noise.missShare) {
        const double size = random.uniform(noise.missLeast, noise.missMost);
        return random.uniform() < 2.0 / 3.0 ? size : -size;
    }
    return noise.core * random.normal();
}

// A point whose first arrival comes `transit` us after the shot: the window's delay, the pick
// and the suggestion's offset as the instrument and the engineer would leave them. Where a
// confident suggestion exists the engineer took it for the pick half of the time.
inline IntervalPoint syntheticPoint(OnsetRandom& random, const PickNoise& noise, float distance,
                                    double transit, double dt) {
    const double delay = dt * std::floor(random.uniform(0.0, 0.6) * transit / dt);
    const double onset = (transit - delay) / dt; // samples into the window
    auto pick = static_cast<std::int32_t>(std::lround(onset + syntheticPickError(random, noise)));
    IntervalPoint point;
    if (random.uniform() < noise.confidentShare) {
        const auto suggestion =
            static_cast<std::int32_t>(std::lround(onset + noise.suggestionCore * random.normal()));
        if (random.coin()) {
            pick = suggestion;
        }
        point.suggestionOffset = static_cast<float>(pick - suggestion) * static_cast<float>(dt);
    }
    point.timing.distance = distance;
    point.timing.samplingInterval = static_cast<float>(dt);
    // As transitTime computes it: whole samples times the interval, plus the delay.
    point.timing.transitTime =
        static_cast<float>(pick) * static_cast<float>(dt) + static_cast<float>(delay);
    return point;
}

inline SyntheticSite makeSyntheticSite(OnsetRandom& random, const SiteSpec& spec) {
    SyntheticSite site;
    site.velocity = random.uniform(3.5, 4.8);
    site.zeroOffset = random.uniform(1.0, 3.0);
    site.samplingInterval =
        spec.samplingInterval.value_or(0.1 * std::pow(10.0, random.uniform())); // 0.1–1 us
    const double v = site.velocity;
    const double t0 = site.zeroOffset;
    const double dt = site.samplingInterval;
    const auto pointCount = [&] {
        return spec.points.value_or(3 + static_cast<int>(random.uniform() * 10));
    };

    std::vector<IntervalPoint> nonCrossing;
    const int lineCount = pointCount();
    for (const float distance :
         syntheticDistances(random.uniform(50.0, 150.0), random.uniform(25.0, 100.0), lineCount)) {
        nonCrossing.push_back(
            syntheticPoint(random, spec.noise, distance, (distance + v * t0) / v, dt));
    }
    const bool twoPoint = random.uniform() < spec.twoPointShare;

    for (int c = 0; c < spec.cracks; ++c) {
        SyntheticCrack crack;
        crack.depth = random.uniform(30.0, 300.0);
        const double h = crack.depth;
        // The first spacing near the depth and the last near three times it, where the keep
        // rule looks.
        const int count = pointCount();
        const double first = std::max(30.0, h * random.uniform(0.5, 1.2));
        const double step =
            std::max(10.0, (3.0 * h - first) / std::max(count - 1, 1) * random.uniform(0.8, 1.2));
        DepthIntervalInput& input = crack.input;
        input.nonCrossing = nonCrossing;
        input.method = twoPoint ? RegressionMethod::TwoPoint : RegressionMethod::Regression;
        input.partner = 1 + static_cast<std::int32_t>(random.uniform() * (lineCount - 1));
        for (const float distance : syntheticDistances(first, step, count)) {
            const double half = (distance + v * t0) / 2.0;
            input.crossing.push_back(syntheticPoint(random, spec.noise, distance,
                                                    2.0 * std::sqrt(half * half + h * h) / v, dt));
        }
        // The phase turns over where the transducers stand about twice the depth apart: the
        // engineer marks the first point whose half spacing passes the depth.
        if (random.uniform() < spec.reversalShare) {
            for (std::size_t i = 0; i < input.crossing.size(); ++i) {
                if (input.crossing[i].timing.distance / 2.0 > h) {
                    input.reversal = {true, static_cast<std::int32_t>(i)};
                    break;
                }
            }
        }
        site.cracks.push_back(std::move(crack));
    }
    return site;
}

} // namespace crackdepth::testing
