#include "core/analysis/reversal_suggestion.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace crackdepth {
namespace {

// A point whose polarity counts.
struct SurePoint {
    std::int32_t index = 0; // in the line
    int sign = 1;
    double confidence = 0;
};

// The line split before sure point `first` (of `points`), the points before it of sign `sign`
// and the others of the other sign.
struct Split {
    std::size_t first = 0;
    int sign = 1;
    int odd = 0;        // points of the wrong sign for their side
    double before = 0;  // the polarity confidences of the agreeing points before the split
    double after = 0;   // and from it on
    bool valid = false; // at most one odd point, and enough agreeing ones on each side
};

Split splitAt(const std::vector<SurePoint>& points, std::size_t first, int sign) {
    Split split;
    split.first = first;
    split.sign = sign;
    int agreeBefore = 0;
    int agreeAfter = 0;
    for (std::size_t j = 0; j < points.size(); ++j) {
        const bool isBefore = j < first;
        if (points[j].sign != (isBefore ? sign : -sign)) {
            ++split.odd;
        } else if (isBefore) {
            ++agreeBefore;
            split.before += points[j].confidence;
        } else {
            ++agreeAfter;
            split.after += points[j].confidence;
        }
    }
    split.valid =
        split.odd <= 1 && agreeBefore >= kReversalSidePoints && agreeAfter >= kReversalSidePoints;
    return split;
}

} // namespace

std::optional<ReversalSuggestion>
suggestReversal(std::span<const std::optional<OnsetSuggestion>> points) {
    std::vector<SurePoint> sure;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i] && hasConfidentPolarity(*points[i])) {
            sure.push_back(
                {static_cast<std::int32_t>(i), points[i]->polarity, points[i]->polarityConfidence});
        }
    }
    if (sure.size() < 2 * static_cast<std::size_t>(kReversalSidePoints)) {
        return std::nullopt;
    }

    // The valid splits with the fewest odd points. The sign before a valid split is its
    // side's majority, so each place gives at most one.
    std::vector<Split> best;
    for (std::size_t first = 1; first < sure.size(); ++first) {
        for (const int sign : {1, -1}) {
            const Split split = splitAt(sure, first, sign);
            if (!split.valid || (!best.empty() && split.odd > best.front().odd)) {
                continue;
            }
            if (!best.empty() && split.odd < best.front().odd) {
                best.clear();
            }
            best.push_back(split);
        }
    }
    if (best.empty() || best.size() > 2) {
        return std::nullopt;
    }
    std::size_t first = best.front().first;
    double tie = 1.0;
    if (best.size() == 2) {
        // Equally good either side of one odd point: the change lies just before or just after
        // it, and it is within one point of both.
        if (best.back().first != first + 2 || best.back().sign != best.front().sign) {
            return std::nullopt;
        }
        first += 1;
        tie = 0.5;
    }

    const auto agreeing = static_cast<double>(sure.size()) - best.front().odd;
    const double agreement = agreeing / static_cast<double>(sure.size());
    const double side = static_cast<double>(kReversalSidePoints);
    const double weaker = std::min(std::min(best.front().before, best.back().before) / side,
                                   std::min(best.front().after, best.back().after) / side);
    // Points without a sure polarity between the two sides (the last sure point before the
    // change, or before the odd point at it, and the first sure point after): the change may be
    // at any of them.
    const std::size_t lastBefore = best.front().first - 1;
    const std::size_t firstAfter = best.back().first;
    const auto unsure = static_cast<double>(sure[firstAfter].index - sure[lastBefore].index) -
                        static_cast<double>(firstAfter - lastBefore);

    ReversalSuggestion suggestion;
    suggestion.index = sure[first].index;
    suggestion.quality = agreement * std::min(1.0, weaker) * tie / (1.0 + unsure);
    return suggestion;
}

} // namespace crackdepth
