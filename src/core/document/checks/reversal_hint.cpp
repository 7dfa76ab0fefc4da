#include "core/document/checks/reversal_hint.h"

#include "core/common/numbers.h"

namespace crackdepth {

std::optional<ReversalSuggestion>
shownCrackReversal(const DocumentData& data, const Selection& selection,
                   std::span<const std::optional<ReversalSuggestion>> reversals) {
    const PointList* line = shownList(data, selection);
    if (selection.showingNonCrossing() || selection.tab <= 0 || line == nullptr ||
        static_cast<std::size_t>(selection.tab) > reversals.size()) {
        return std::nullopt;
    }
    const std::optional<ReversalSuggestion>& suggestion =
        reversals[static_cast<std::size_t>(selection.tab - 1)];
    if (!suggestion || suggestion->index < 0 ||
        static_cast<std::size_t>(suggestion->index) >= line->size()) {
        return std::nullopt;
    }
    return suggestion;
}

std::string reversalHintText(const ReversalSuggestion& suggestion) {
    return "建议反相点：首波相位自此测点反转（可信度" +
           formatFixed(static_cast<float>(suggestion.quality), 2) + "）";
}

void markSuggestedReversal(PointTable& table, const std::optional<ReversalSuggestion>& suggestion) {
    if (!suggestion || suggestion->index < 0 ||
        static_cast<std::size_t>(suggestion->index) >= table.rows.size()) {
        table.suggestedReversalRow = -1;
        table.suggestedReversalHint.clear();
        return;
    }
    table.suggestedReversalRow = suggestion->index;
    table.suggestedReversalHint = reversalHintText(*suggestion);
}

} // namespace crackdepth
