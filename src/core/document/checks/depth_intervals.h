// The 95 % interval of every crack depth of a document, from the stored picks and corrections,
// the analysis's method and partner, each crossing line's reversal point and the confident
// onset suggestions the measurement checks found.
#pragma once

#include "core/analysis/depth_interval.h"
#include "core/document/checks/measurement_checks.h"
#include "core/document/model/document_analysis.h"
#include "core/document/model/document_data.h"

#include <optional>
#include <vector>

namespace crackdepth {

// One entry per crack of analysis.cracks (tab order): none where its depth is undefined.
// `facts` is indexed as the checks index it (0 the non-crossing line, k the crack of tab k); a
// point without facts, or without a confident suggestion, gives no evidence on its pick beyond
// its sampling.
std::vector<std::optional<DepthInterval>> CrackDepthIntervals(const DocumentData& data,
                                                              const DocumentAnalysis& analysis,
                                                              const WaveformFactsTable& facts);

} // namespace crackdepth
