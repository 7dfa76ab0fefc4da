#include "core/analysis/point_timing.h"

#include "core/analysis/transit_time.h"

namespace crackdepth {

std::vector<PointTiming> pointTimings(const PointList& line, TimeCorrections corrections) {
    std::vector<PointTiming> timings;
    timings.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const MeasuringPoint& point = line[i];
        timings.push_back({point.distance,
                           transitTime(point, corrections.line, corrections.all).time,
                           point.record.samplingInterval(), point.record.manualMark()});
    }
    return timings;
}

} // namespace crackdepth
