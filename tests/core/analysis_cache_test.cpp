// The analysis the views read, kept current change by change, against a fresh analysis of the
// same document after every step of a long mixed walk of edits, undos, redos and selections.
#include "core/document/checks/analysis_cache.h"
#include "core/document/checks/depth_intervals.h"
#include "core/document/checks/suggested_reversals.h"
#include "core/document/commands/picking.h"
#include "core/document/commands/point_editing.h"
#include "core/document/commands/suggested_picks.h"
#include "core/document/commands/waveform_commands.h"
#include "core/document/model/line_tabs.h"
#include "core/document/model/points_edit.h"
#include "core/document/model/scripted_prompts.h"
#include "core/document/panel_state/panel_refresh.h"
#include "core/document/panel_state/time_correction_state.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace crackdepth {
namespace {

const std::filesystem::path kFixtures = CRACKDEPTH_FIXTURES_DIR;

// Everything a view shows of an analysis and its checks, as one text.
std::string shownOf(const DocumentAnalysis& analysis, const CheckList& checks) {
    std::ostringstream out;
    out << analysis.interceptText << ' ' << analysis.velocityText << ' ' << analysis.secondPoint
        << '\n';
    for (const CrackResult& crack : analysis.cracks) {
        out << crack.crackDepthText << ':';
        for (const PointEvaluation& point : crack.points) {
            out << ' ' << point.depthText << (point.kept ? '+' : '-');
        }
        out << '\n';
    }
    out << (analysis.selected ? analysis.selected->crackDepthText : "none") << '\n';
    for (const auto& row : analysis.screenTable.rows) {
        for (const TableCell& cell : row) {
            out << cell.text << '|';
        }
        out << '\n';
    }
    out << analysis.screenTable.currentRow << '\n';
    for (const std::string& row : checks.rows()) {
        out << row << '\n';
    }
    return out.str();
}

class AnalysisCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"SITE.DP0", "SITE_C1.DP1", "SITE.DPA"}) {
            testing::writeBytes(dir.path() / file, testing::readBytes(kFixtures / file));
        }
        testing::writeBytes(
            dir.path() / "DEMO.DPA",
            testing::readBytes(std::filesystem::path(CRACKDEPTH_EXAMPLES_DIR) / "DEMO.DPA"));
    }
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }

    testing::TempDir dir;
};

std::string fresh(const Document& doc) {
    const DocumentAnalysis analysis = AnalyseDocument(doc.data(), doc.selection());
    return shownOf(analysis, checkListOf(doc.data(), analysis));
}

std::string cached(AnalysisCache& cache) {
    return shownOf(cache.current(), cache.checks());
}

// The cracks' depth intervals, which the cache finds again only for the cracks a change
// reached, and the suggested reversal points.
std::string intervalsOf(const std::vector<std::optional<DepthInterval>>& intervals,
                        const std::vector<std::optional<ReversalSuggestion>>& reversals) {
    std::ostringstream out;
    for (const auto& interval : intervals) {
        out << (interval ? intervalText(*interval) : "none") << '\n';
    }
    for (const auto& reversal : reversals) {
        out << (reversal ? std::to_string(reversal->index) + " " + std::to_string(reversal->quality)
                         : "none")
            << '\n';
    }
    return out.str();
}

std::string cachedIntervals(AnalysisCache& cache) {
    return intervalsOf(cache.intervals(), cache.reversals());
}

std::string freshIntervals(const Document& doc) {
    const DocumentAnalysis analysis = AnalyseDocument(doc.data(), doc.selection());
    WaveformFactsCache cache;
    const WaveformFactsTable facts = cache.factsOf(doc.data(), analysis.cracks.size() + 1);
    return intervalsOf(CrackDepthIntervals(doc.data(), analysis, facts),
                       suggestedReversals(doc.data(), facts));
}

TEST_F(AnalysisCacheTest, FollowsEveryChangeAsAFreshAnalysisWould) {
    std::mt19937 random(20261212);
    const auto pick = [&random](std::int32_t count) {
        return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(count));
    };
    PointClipboard clipboard;
    // A result file, and a raw pair whose crossing line is the one crossing tab.
    for (const std::vector<std::string>& opens :
         {std::vector<std::string>{"SITE.DPA"},
          std::vector<std::string>{"SITE.DP0", "SITE_C1.DP1"}}) {
        ScriptedPrompts prompts;
        Document doc{prompts, {}};
        AnalysisCache cache{doc};
        for (const std::string& file : opens) {
            ASSERT_TRUE(doc.OpenDocument(at(file)));
            ASSERT_EQ(cached(cache), fresh(doc)) << "after opening " << file;
        }
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(opens.back() + " step " + std::to_string(step));
            const std::int32_t tabs = crossingTabCount(doc.data());
            switch (pick(14)) {
            case 0:
                doc.SelectTab(pick(tabs + 1));
                break;
            case 1:
            case 2:
                if (const auto shown = shownId(doc.data(), doc.selection())) {
                    doc.SelectPoint(
                        *shown, pick(static_cast<std::int32_t>(doc.data().line(*shown)->size())));
                }
                break;
            case 3:
                PickArrival(doc, pick(200));
                break;
            case 4:
                ApplyArrowHotKey(doc, pick(2) == 0 ? ArrowHotKey::Right : ArrowHotKey::CtrlLeft,
                                 true, ViewState{});
                break;
            case 5:
                pick(2) == 0 ? AdoptSuggestion(doc) : AdoptLineSuggestions(doc);
                break;
            case 6:
                pick(2) == 0 ? MarkManualExclude(doc) : MarkManualKeep(doc);
                break;
            case 7:
                switch (pick(3)) {
                case 0:
                    SetReversalPoint(doc);
                    break;
                case 1:
                    ClearReversalPoint(doc);
                    break;
                default:
                    AdoptSuggestedReversal(doc, pick(8));
                }
                break;
            case 8:
                // Another point's waveform, and with it its suggestion, onto this one.
                if (const auto shown = shownId(doc.data(), doc.selection())) {
                    const auto count = static_cast<std::int32_t>(doc.data().line(*shown)->size());
                    doc.SelectPoint(*shown, pick(count));
                    CopyPoint(doc, clipboard);
                    doc.SelectPoint(*shown, pick(count));
                    PastePoint(doc, clipboard);
                }
                InvertCurrentPoint(doc);
                break;
            case 9:
                if (const PointList* line = shownList(doc.data(), doc.selection());
                    line != nullptr && line->size() > 4) {
                    DeletePoint(doc);
                }
                break;
            case 10:
                ChooseAnalysisMethod(doc, pick(2), pick(2) == 0);
                break;
            case 11: {
                Corrections corrections = correctionsOf(doc.data());
                corrections.all = static_cast<float>(pick(20)) * 0.5f - 5.0f;
                doc.perform(makeCorrectionsEdit("声时修正", corrections));
                break;
            }
            case 12:
                doc.Undo();
                break;
            case 13:
                doc.Redo();
                break;
            }
            // Read now and then only, so that several changes reach the cache at once.
            if (pick(3) != 0) {
                ASSERT_EQ(cached(cache), fresh(doc));
            }
            // An interval costs milliseconds: compared less often, which still catches one
            // the cache failed to find again, since it would stay as it was.
            if (step % 10 == 0) {
                ASSERT_EQ(cachedIntervals(cache), freshIntervals(doc));
            }
        }
        ASSERT_EQ(cached(cache), fresh(doc));
        ASSERT_EQ(cachedIntervals(cache), freshIntervals(doc));
    }
}

} // namespace
} // namespace crackdepth
