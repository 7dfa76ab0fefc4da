#include "core/document/checks/suggested_reversals.h"

#include "core/document/model/line_tabs.h"

namespace crackdepth {

std::vector<std::optional<ReversalSuggestion>> suggestedReversals(const DocumentData& data,
                                                                  const WaveformFactsTable& facts) {
    std::vector<std::optional<ReversalSuggestion>> reversals;
    const std::int32_t tabs = crossingTabCount(data);
    for (std::int32_t tab = 1; tab <= tabs; ++tab) {
        const auto l = static_cast<std::size_t>(tab);
        std::optional<ReversalSuggestion> reversal;
        if (l < facts.size()) {
            std::vector<std::optional<OnsetSuggestion>> points;
            points.reserve(facts[l].size());
            for (const std::optional<WaveformFacts>& known : facts[l]) {
                points.push_back(known ? known->suggestion : std::nullopt);
            }
            reversal = suggestReversal(points);
        }
        reversals.push_back(reversal);
    }
    return reversals;
}

} // namespace crackdepth
