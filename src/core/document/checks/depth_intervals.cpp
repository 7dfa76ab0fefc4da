#include "core/document/checks/depth_intervals.h"

#include "core/analysis/onset_picker.h"
#include "core/analysis/point_timing.h"
#include "core/common/numbers.h"
#include "core/document/checks/waveform_facts_cache.h"
#include "core/document/model/line_tabs.h"

#include <cmath>

namespace crackdepth {
namespace {

// The points of check line `l` with their timings and, where the facts hold a confident
// suggestion, the pick's offset from it in us.
std::vector<IntervalPoint> intervalPoints(const PointList& line, TimeCorrections corrections,
                                          const WaveformFactsTable& facts, std::size_t l) {
    std::vector<IntervalPoint> points;
    const std::vector<PointTiming> timings = pointTimings(line, corrections);
    for (std::size_t i = 0; i < timings.size(); ++i) {
        IntervalPoint point{timings[i], std::nullopt};
        if (l < facts.size() && i < facts[l].size() && facts[l][i]) {
            const std::optional<OnsetSuggestion>& suggestion = facts[l][i]->suggestion;
            if (suggestion && isConfident(*suggestion)) {
                point.suggestionOffset =
                    static_cast<float>(line[i].arrivalIndex - suggestion->index) *
                    timings[i].samplingInterval;
            }
        }
        points.push_back(point);
    }
    return points;
}

} // namespace

// The interval of the crack of tab `tab` over the non-crossing line's points `nonCrossing`, which
// every crack of the document shares.
static std::optional<DepthInterval> intervalOfTab(const DocumentData& data,
                                                  const DocumentAnalysis& analysis,
                                                  const WaveformFactsTable& facts, std::int32_t tab,
                                                  std::vector<IntervalPoint> nonCrossing) {
    const PointList* line = checkedLine(data, tab);
    if (line == nullptr) {
        return std::nullopt;
    }
    DepthIntervalInput input;
    input.nonCrossing = std::move(nonCrossing);
    input.method = analysis.method;
    input.partner = analysis.secondPoint;
    input.crossing = intervalPoints(*line, crossingTabCorrections(data, tab), facts,
                                    static_cast<std::size_t>(tab));
    input.reversal = reversalOf(*data.header(crossingLineOfTab(data, tab)));
    return CrackDepthInterval(input);
}

static std::vector<IntervalPoint> nonCrossingPoints(const DocumentData& data,
                                                    const WaveformFactsTable& facts) {
    return intervalPoints(*data.nonCrossingList, data.nonCrossingCorrections(), facts, 0);
}

std::optional<DepthInterval> CrackDepthIntervalOfTab(const DocumentData& data,
                                                     const DocumentAnalysis& analysis,
                                                     const WaveformFactsTable& facts,
                                                     std::int32_t tab) {
    if (!data.nonCrossingList) {
        return std::nullopt;
    }
    return intervalOfTab(data, analysis, facts, tab, nonCrossingPoints(data, facts));
}

std::vector<std::optional<DepthInterval>> CrackDepthIntervals(const DocumentData& data,
                                                              const DocumentAnalysis& analysis,
                                                              const WaveformFactsTable& facts) {
    std::vector<std::optional<DepthInterval>> intervals(analysis.cracks.size());
    if (!data.nonCrossingList) {
        return intervals;
    }
    const std::vector<IntervalPoint> nonCrossing = nonCrossingPoints(data, facts);
    for (std::size_t k = 0; k < analysis.cracks.size(); ++k) {
        intervals[k] =
            intervalOfTab(data, analysis, facts, static_cast<std::int32_t>(k + 1), nonCrossing);
    }
    return intervals;
}

std::vector<std::optional<DepthInterval>> CrackDepthIntervals(const DocumentData& data,
                                                              const DocumentAnalysis& analysis) {
    WaveformFactsCache facts;
    return CrackDepthIntervals(data, analysis, facts.factsOf(data, analysis.cracks.size() + 1));
}

std::string intervalText(const DepthInterval& interval) {
    return std::to_string(std::lround(interval.level * 100.0)) + " % 区间 " +
           formatFixed(interval.low, 1) + "–" + formatFixed(interval.high, 1) + " mm";
}

std::string depthIntervalText(float depth, const DepthInterval& interval) {
    return formatFixed(depth, 2) + " mm, " + intervalText(interval);
}

} // namespace crackdepth
