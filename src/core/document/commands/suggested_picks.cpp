#include "core/document/commands/suggested_picks.h"

#include "core/document/model/document.h"
#include "core/document/model/points_edit.h"

#include <algorithm>

namespace crackdepth {
namespace {

// The suggestion of a point when it differs from the point's pick.
std::optional<OnsetSuggestion> differingSuggestion(const MeasuringPoint& point) {
    const auto suggestion = suggestionFor(point);
    if (!suggestion || suggestion->index == point.arrivalIndex) {
        return std::nullopt;
    }
    return suggestion;
}

// Every point of `line`, or only point `only`, takes its suggestion where it differs.
void adoptIn(PointList& line, const std::optional<std::size_t>& only) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (only && i != *only) {
            continue;
        }
        if (const auto suggestion = differingSuggestion(line[i])) {
            takeSuggestion(line[i], *suggestion);
        }
    }
}

void adopt(Document& document, const char* name, bool wholeLine) {
    const auto id = shownId(document.data(), document.selection());
    const auto current = shownPointIndex(document.data(), document.selection());
    if (!id || !current) {
        return;
    }
    const std::optional<std::size_t> only =
        wholeLine ? std::nullopt : std::optional<std::size_t>(*current);
    document.perform(std::make_unique<PointsEdit>(
        name,
        DocumentChange{0, *id,
                       only ? std::optional<std::int32_t>(static_cast<std::int32_t>(*only))
                            : std::nullopt},
        std::vector<PointRef>{{*id, only}},
        [id = *id, only](DocumentData& held) { adoptIn(*held.line(id), only); }));
}

} // namespace

std::optional<OnsetSuggestion> suggestionFor(const MeasuringPoint& point) {
    return SuggestOnset(point.samples);
}

void setPick(MeasuringPoint& point, std::int32_t sampleIndex) {
    point.arrivalIndex = sampleIndex;
    point.amplitudeIndex = sampleIndex;
}

bool canAdoptSuggestion(const DocumentData& data, const Selection& selection) {
    const PointList* line = shownList(data, selection);
    const auto current = shownPointIndex(data, selection);
    return current && differingSuggestion((*line)[*current]).has_value();
}

bool canAdoptLineSuggestions(const DocumentData& data, const Selection& selection) {
    const PointList* line = shownList(data, selection);
    if (line == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < line->size(); ++i) {
        if (differingSuggestion((*line)[i])) {
            return true;
        }
    }
    return false;
}

void AdoptSuggestion(Document& document) {
    adopt(document, kAdoptSuggestionName, false);
}

void AdoptLineSuggestions(Document& document) {
    adopt(document, kAdoptLineSuggestionsName, true);
}

void takeSuggestion(MeasuringPoint& point, const OnsetSuggestion& suggestion) {
    setPick(point, suggestion.index);
}

} // namespace crackdepth
