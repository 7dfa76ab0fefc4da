// The 95 % interval of every crack depth of a document, from the stored picks and corrections,
// the analysis's method and partner, each crossing line's reversal point and the confident
// onset suggestions the measurement checks found.
#pragma once

#include "core/analysis/depth_interval.h"
#include "core/document/checks/measurement_checks.h"
#include "core/document/model/document_analysis.h"
#include "core/document/model/document_data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace crackdepth {

// One entry per crack of analysis.cracks (tab order): none where its depth is undefined.
// `facts` is indexed as the checks index it (0 the non-crossing line, k the crack of tab k); a
// point without facts, or without a confident suggestion, gives no evidence on its pick beyond
// its sampling.
std::vector<std::optional<DepthInterval>> CrackDepthIntervals(const DocumentData& data,
                                                              const DocumentAnalysis& analysis,
                                                              const WaveformFactsTable& facts);

// The same with the facts of the waveforms the points hold (a reader that keeps them all).
std::vector<std::optional<DepthInterval>> CrackDepthIntervals(const DocumentData& data,
                                                              const DocumentAnalysis& analysis);

// The same for the crack of tab `tab` alone.
std::optional<DepthInterval> CrackDepthIntervalOfTab(const DocumentData& data,
                                                     const DocumentAnalysis& analysis,
                                                     const WaveformFactsTable& facts,
                                                     std::int32_t tab);

// "95 % 区间 167.9–171.2 mm": the level and the bounds to a tenth of a millimetre, finer than
// the picks' timing justifies and coarse enough not to suggest more.
std::string intervalText(const DepthInterval& interval);
// "169.55 mm, 95 % 区间 167.9–171.2 mm": the crack depth as the panel gives it, then the interval.
std::string depthIntervalText(float depth, const DepthInterval& interval);

} // namespace crackdepth
