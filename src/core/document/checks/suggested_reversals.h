// The phase-reversal points the crossing lines' waveforms suggest, from the onset suggestions
// the waveform facts carry: for the check of a set reversal point, and for the window and the
// command line, which offer the suggestion.
#pragma once

#include "core/analysis/reversal_suggestion.h"
#include "core/document/checks/measurement_checks.h"
#include "core/document/model/document_data.h"

#include <optional>
#include <vector>

namespace crackdepth {

// The suggested reversal point of each crack, in tab order (entry k − 1 for the crack of tab
// k), from `facts` (check line k for tab k); none for a crack whose points' polarities show
// none, or whose line the facts do not cover.
std::vector<std::optional<ReversalSuggestion>> suggestedReversals(const DocumentData& data,
                                                                  const WaveformFactsTable& facts);

} // namespace crackdepth
