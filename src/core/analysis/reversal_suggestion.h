// A suggested phase-reversal point for a crossing line, found from its waveforms alone. Once
// half the transducers' spacing passes the crack depth, the first arrival comes round the crack
// tip from the other side and its first half-cycle has the other sign: along the line, the
// polarity of the first arrivals changes once and stays changed.
#pragma once

#include "core/analysis/onset_picker.h"

#include <cstdint>
#include <optional>
#include <span>

namespace crackdepth {

struct ReversalSuggestion {
    std::int32_t index = 0; // 0-based point of the line: the first of the changed polarity
    double quality = 0;     // 0..1, higher is firmer

    bool operator==(const ReversalSuggestion&) const = default;
};

// A suggestion at least this firm is worth checking a set reversal point against: its
// polarities agree on either side, and no point of unknown polarity, nor an odd point right at
// the change, leaves its place in doubt.
inline constexpr double kConfidentReversalQuality = 0.6;

inline bool isConfident(const ReversalSuggestion& suggestion) {
    return suggestion.quality >= kConfidentReversalQuality;
}

// Points of the line with a sure polarity needed on either side of a reversal: one point of
// a sign alone is taken for noise, not for a reversal.
inline constexpr int kReversalSidePoints = 2;

// The reversal point of one crossing line from the suggestions of its points, in point order
// (none for a point without one). Only suggestions with a confident polarity count.
// The points before the reversal must share one sign and those from it on the other, but for
// one odd point, taken for noise; a line whose polarity changes back, or does not change, gets
// none. When the odd point lies right at the change, so that the change is either just before
// or just after it, the odd point itself is suggested, within one point of both.
// The quality is the share of agreeing points, times how sure the weaker side is (two points
// of full polarity confidence make a side sure), lowered when points without a sure polarity
// lie between the two sides and the change could be anywhere among them.
std::optional<ReversalSuggestion>
suggestReversal(std::span<const std::optional<OnsetSuggestion>> points);

} // namespace crackdepth
