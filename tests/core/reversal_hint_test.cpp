// The suggested reversal point the line view offers: whose suggestion the shown line takes,
// and the mark and hint of its row in the screen table.
#include "core/document/checks/reversal_hint.h"
#include "core/document/model/document.h"
#include "core/document/model/scripted_prompts.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace crackdepth {
namespace {

using testing::makeHeader;
using testing::makePoints;

// A non-crossing line of 5 points and cracks of 6 and 4 points.
DocumentData twoCracks() {
    DocumentData data;
    data.nonCrossingList = std::make_unique<PointList>(makePoints(5));
    data.nonCrossingParameters = makeHeader(kNonCrossingSignature);
    data.nonCrossingParameters.lineCount = 3;
    for (const std::int32_t count : {6, 4}) {
        data.crossingLists.push_back(std::make_unique<PointList>(makePoints(count)));
        data.crossingParameters.push_back(makeHeader(kCrossingSignature));
        data.crossingCorrections.push_back(0);
    }
    return data;
}

TEST(ReversalHint, TheShownCrackTakesItsOwnSuggestionWithinItsLine) {
    ScriptedPrompts prompts;
    Document doc{prompts, {}};
    doc.Load(twoCracks());
    using Suggestions = std::vector<std::optional<ReversalSuggestion>>;
    const ReversalSuggestion first{3, 0.9};
    struct Case {
        const char* what;
        std::int32_t tab;
        Suggestions reversals;
        std::optional<ReversalSuggestion> expected;
    };
    const Case cases[] = {
        {"the non-crossing line has none", 0, {first, first}, std::nullopt},
        {"crack 1", 1, {first, ReversalSuggestion{1, 0.7}}, first},
        {"crack 2", 2, {first, ReversalSuggestion{1, 0.7}}, ReversalSuggestion{1, 0.7}},
        {"crack 2 without one", 2, {first, std::nullopt}, std::nullopt},
        {"past the end of crack 2", 2, {first, ReversalSuggestion{4, 0.9}}, std::nullopt},
        {"no suggestions found yet", 2, {first}, std::nullopt},
        {"a negative index", 1, {ReversalSuggestion{-1, 0.9}}, std::nullopt},
    };
    for (const Case& c : cases) {
        doc.SelectTab(c.tab);
        EXPECT_EQ(shownCrackReversal(doc.data(), doc.selection(), c.reversals), c.expected)
            << c.what;
    }
}

TEST(ReversalHint, MarksTheRowWithTheQualityToTwoDecimalsAndClearsIt) {
    PointTable table;
    table.rows.resize(5, std::vector<TableCell>(6, TableCell{"1", kBlack, kWhite}));
    const auto cells = table.rows;

    markSuggestedReversal(table, ReversalSuggestion{2, 0.849});
    EXPECT_EQ(table.suggestedReversalRow, 2);
    EXPECT_EQ(table.suggestedReversalHint, "建议反相点：首波相位自此测点反转（可信度0.85）");
    EXPECT_EQ(table.rows, cells) << "the cells do not show the mark";

    markSuggestedReversal(table, ReversalSuggestion{4, 1.0});
    EXPECT_EQ(table.suggestedReversalRow, 4);
    EXPECT_EQ(table.suggestedReversalHint, "建议反相点：首波相位自此测点反转（可信度1.00）");

    for (const std::optional<ReversalSuggestion>& none :
         {std::optional<ReversalSuggestion>{}, std::optional{ReversalSuggestion{5, 0.9}}}) {
        markSuggestedReversal(table, ReversalSuggestion{1, 0.7});
        markSuggestedReversal(table, none);
        EXPECT_EQ(table.suggestedReversalRow, -1);
        EXPECT_TRUE(table.suggestedReversalHint.empty());
    }
}

} // namespace
} // namespace crackdepth
