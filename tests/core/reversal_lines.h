// Synthetic crossing lines with a known phase-reversal point, for the tests and the accuracy
// report of the suggested reversal point. The transducers straddle the crack, each half the
// spacing from it; once half the spacing passes the crack depth the first arrival's first
// half-cycle has the other sign. Each point's record is one of onset_waveforms.h, all records
// of a line taken by one instrument (sampling, pulse, record length, polarity), each with its
// own onset, late wave and noise.
#pragma once

#include "onset_waveforms.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace crackdepth::testing {

enum class ReversalLineKind {
    Reversal,     // the polarity changes with at least two points on either side of the change
    EdgeReversal, // it changes at the second or the last point: one point alone on a side
    Unchanged,    // every half spacing on one side of the crack depth
};

struct ReversalLine {
    std::vector<std::vector<Sample>> records; // in point order
    std::vector<double> spacings;             // mm, growing
    double depth = 0;                         // mm
    // The first point whose half spacing passes the depth, on a line where some do and some
    // do not; none when all lie on one side.
    std::optional<std::int32_t> reversal;
    double dt = 0; // us
};

// A line of 3–12 points (4–12 with a reversal, which needs two points either side) spaced
// 25–100 mm apart from a first spacing of 50–150 mm, sampled at 0.1–1 us (log-uniform), with
// a 30–80 kHz pulse and 512 or 1,024 samples a record. Each point's signal-to-noise ratio is
// `snrDb` give or take 2 dB. A line without a reversal has its crack deeper than half the
// largest spacing or shallower than half the smallest, one or the other at random.
inline ReversalLine makeReversalLine(OnsetRandom& random, double snrDb, ReversalLineKind kind) {
    ReversalLine line;
    const int count = kind == ReversalLineKind::Unchanged
                          ? 3 + static_cast<int>(random.uniform() * 10.0) // 3–12
                          : 4 + static_cast<int>(random.uniform() * 9.0); // 4–12
    const double first = random.uniform(50.0, 150.0);
    const double step = random.uniform(25.0, 100.0);
    for (int k = 0; k < count; ++k) {
        line.spacings.push_back(first + step * static_cast<double>(k));
    }
    const auto halfAt = [&](int k) { return 0.5 * line.spacings[static_cast<std::size_t>(k)]; };
    int reversal = count; // the first point past the depth; count for none
    switch (kind) {
    case ReversalLineKind::Reversal:
        reversal = 2 + static_cast<int>(random.uniform() * (count - 3)); // 2 … count − 2
        break;
    case ReversalLineKind::EdgeReversal:
        reversal = random.coin() ? 1 : count - 1;
        break;
    case ReversalLineKind::Unchanged:
        reversal = random.coin() ? 0 : count;
        break;
    }
    if (reversal == 0) {
        line.depth = halfAt(0) * random.uniform(0.3, 0.95);
    } else if (reversal == count) {
        line.depth = halfAt(count - 1) * random.uniform(1.05, 1.5);
    } else {
        line.depth = random.uniform(halfAt(reversal - 1), halfAt(reversal));
        line.reversal = reversal;
    }

    // The instrument, the same for the whole line.
    const std::size_t samples = random.coin() ? 1024 : 512;
    const double n = static_cast<double>(samples);
    const double earliest = std::max(48.0, 0.1 * n);
    double dt = 0;
    double frequency = 0;
    double periodSamples = 0;
    do {
        dt = 0.1 * std::pow(10.0, random.uniform()); // 0.1–1 us
        frequency = random.uniform(30.0, 80.0);
        periodSamples = 1000.0 / frequency / dt;
    } while (earliest + 1.5 * periodSamples > n);
    line.dt = dt;
    const int polarity = random.coin() ? 1 : -1;

    for (int k = 0; k < count; ++k) {
        OnsetWaveformSpec spec = randomOnsetSpec(random, snrDb + random.uniform(-2.0, 2.0));
        spec.count = samples;
        spec.dt = dt;
        spec.frequency = frequency;
        spec.onset = random.uniform(earliest, std::min(0.5 * n, n - 1.5 * periodSamples));
        spec.polarity = k >= reversal ? -polarity : polarity;
        line.records.push_back(makeOnsetWaveform(spec).samples);
    }
    return line;
}

} // namespace crackdepth::testing
