// A measuring point as the fit and the evaluation of a crack see it: plain numbers without
// the waveform, so that a caller may vary them (a Monte Carlo over the picks) and run the
// very same fit and evaluation on them.
#pragma once

#include "core/analysis/transit_time.h"
#include "core/data/point_list.h"

#include <vector>

namespace crackdepth {

struct PointTiming {
    float distance = 0;         // transducer distance L, mm
    float transitTime = 0;      // T with the time corrections, us
    float samplingInterval = 0; // us
    float manualMark = 0;       // the stored keep/exclude mark
};

// The timings of a line's points, their transit times taking `corrections`.
std::vector<PointTiming> pointTimings(const PointList& line, TimeCorrections corrections);

} // namespace crackdepth
