// The suggested phase-reversal point as the line view offers it: the suggestion of the crack
// whose crossing line is shown, and the hint its row of the screen table carries.
#pragma once

#include "core/analysis/reversal_suggestion.h"
#include "core/document/model/document_data.h"
#include "core/document/model/line_table.h"
#include "core/document/model/selection.h"

#include <optional>
#include <span>
#include <string>

namespace crackdepth {

// The suggestion of the selected crack while its crossing line is shown, from `reversals` (tab
// order, as AnalysisCache::reversals gives them); none on the non-crossing line, for a crack
// without one, or for a suggestion past the line's end.
std::optional<ReversalSuggestion>
shownCrackReversal(const DocumentData& data, const Selection& selection,
                   std::span<const std::optional<ReversalSuggestion>> reversals);

// "建议反相点：首波相位自此测点反转（可信度0.85）", the quality to two decimals.
std::string reversalHintText(const ReversalSuggestion& suggestion);

// Sets the table's suggested row and hint from `suggestion` (none, or a row the table does not
// have, clears them); the cells stay as they are.
void markSuggestedReversal(PointTable& table, const std::optional<ReversalSuggestion>& suggestion);

} // namespace crackdepth
