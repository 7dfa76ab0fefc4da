#include "core/analysis/onset_picker.h"
#include "core/analysis/reversal_suggestion.h"
#include "reversal_lines.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace crackdepth {
namespace {

using testing::makeReversalLine;
using testing::OnsetRandom;
using testing::ReversalLine;
using testing::ReversalLineKind;

// A line's points from one character each: '+' and '-' a confident suggestion of that polarity
// and full confidence in it, 'p' and 'm' the same with a polarity confidence of 0.6, 'q' a
// suggestion too weak to be confident whose polarity is unsure too, 'k' one too weak to place
// its onset with confidence but of a sure negative polarity, 'w' a confident suggestion whose
// polarity is unsure, '.' no suggestion.
std::vector<std::optional<OnsetSuggestion>> pointsOf(const std::string& signs) {
    std::vector<std::optional<OnsetSuggestion>> points;
    for (const char c : signs) {
        OnsetSuggestion s{100, 0.9, 1, 1.0};
        switch (c) {
        case '-':
            s.polarity = -1;
            break;
        case 'p':
            s.polarityConfidence = 0.6;
            break;
        case 'm':
            s.polarity = -1;
            s.polarityConfidence = 0.6;
            break;
        case 'q':
            s.quality = 0.3;
            s.polarityConfidence = 0.3;
            break;
        case 'k':
            s.quality = 0.3;
            s.polarity = -1;
            break;
        case 'w':
            s.polarityConfidence = 0.3;
            break;
        case '.':
            points.emplace_back();
            continue;
        default:
            break;
        }
        points.emplace_back(s);
    }
    return points;
}

std::optional<ReversalSuggestion> suggestionFor(const std::string& signs) {
    return suggestReversal(pointsOf(signs));
}

TEST(ReversalSuggestion, TheFirstPointOfAChangeThatStays) {
    const struct {
        const char* signs;
        int expected; // 0-based point; -1 for none
    } cases[] = {
        {"", -1},         {"++++++", -1}, // no change
        {"++--", 2},                      // the shortest line with a reversal
        {"---+++++", 3},                  // either way round
        {"+++-", -1},                     // one point alone after the change
        {"-+++", -1},                     // and before it
        {"++-++", -1},                    // one odd point: noise
        {"+-++---", 4},                   // an odd point before the change
        {"+++----+", 3},                  // and one after it, at the line's end
        {"+-++--+-", -1},                 // one on each side: more than noise
        {"++-+--", 3},                    // one right at the change: before or after it, within one
        {"++q-+--", 4},                   // the same with a point of unknown polarity
        {"+-+-++--", -1},                 // two odd points on one side
        {"++--++", -1},                   // the polarity changes back
        {"+++---++", -1},                 // for two points
        {"+-+-+-", -1},                   // alternating
        {"++qq--", 4},                    // points without a sure polarity do not count
        {"++kk", 2},                      // a sure sign counts, however unsure the onset's time
        {"++..--", 4},                    // nor do points without any
        {"++w--", 3},                     // nor a confident suggestion with an unsure polarity
        {"+q+q-q-", 4},                   // scattered
        {"q+q", -1},                      // too few sure points
        {"+w+w-w", -1},                   // one sure point after the change
        {"pp--", 2},                      // a less sure polarity still counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signs);
        const auto suggestion = suggestionFor(c.signs);
        ASSERT_EQ(suggestion.has_value(), c.expected >= 0);
        if (suggestion) {
            EXPECT_EQ(suggestion->index, c.expected);
            EXPECT_GT(suggestion->quality, 0.0);
            EXPECT_LE(suggestion->quality, 1.0);
        }
    }
}

TEST(ReversalSuggestion, QualityFallsWithDisagreementGapsAndDoubt) {
    EXPECT_DOUBLE_EQ(suggestionFor("+++---")->quality, 1.0);
    // Each pair: the first line's suggestion is firmer than the second's.
    const struct {
        const char* firmer;
        const char* weaker;
    } cases[] = {
        {"+++---", "+-++---"}, // an odd point
        {"+-++---", "++-+--"}, // an odd point at the change: the place is uncertain
        {"++-+--", "++-+q--"}, // and a point of unknown polarity after it
        {"++--", "++q--"},     // a point of unknown polarity at the change
        {"++q--", "++qq--"},   // two of them
        {"++--", "pp--"},      // a less sure side
        {"ppp---", "pp---"},   // fewer points on the less sure side
        {"++++++------", "+-++++------"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.firmer) + " over " + c.weaker);
        const auto firmer = suggestionFor(c.firmer);
        const auto weaker = suggestionFor(c.weaker);
        ASSERT_TRUE(firmer && weaker);
        EXPECT_GT(firmer->quality, weaker->quality);
    }
}

TEST(ReversalSuggestion, FindsTheReversalOfSyntheticLinesAndNoneWhereThereIsNone) {
    // Lines at 25 dB, where most points' onsets are too noisy to time with confidence while
    // their first half-cycles' signs are sure.
    constexpr int kLines = 150;
    OnsetRandom random(4040);
    int within = 0;
    int quiet = 0;
    for (int l = 0; l < kLines; ++l) {
        for (const ReversalLineKind kind :
             {ReversalLineKind::Reversal, ReversalLineKind::Unchanged}) {
            const ReversalLine line = makeReversalLine(random, 25, kind);
            std::vector<std::optional<OnsetSuggestion>> points;
            for (const std::vector<Sample>& record : line.records) {
                points.push_back(SuggestOnset(record));
            }
            const auto suggestion = suggestReversal(points);
            if (line.reversal) {
                within += suggestion && std::abs(suggestion->index - *line.reversal) <= 1 ? 1 : 0;
            } else {
                quiet += suggestion ? 0 : 1;
            }
        }
    }
    EXPECT_GE(within * 100, kLines * 85) << within << " of " << kLines;
    EXPECT_GE(quiet * 100, kLines * 90) << quiet << " of " << kLines;
}

} // namespace
} // namespace crackdepth
