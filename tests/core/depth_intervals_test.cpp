// The depth intervals of a document's cracks: the independent site measurement, its picks and
// the suggestions its waveforms give.
#include "core/common/byte_source.h"
#include "core/data/result_file.h"
#include "core/document/checks/depth_intervals.h"
#include "core/document/checks/waveform_facts_cache.h"
#include "core/document/model/line_loading.h"

#include <gtest/gtest.h>

namespace crackdepth {
namespace {

const std::filesystem::path kFixtures = CRACKDEPTH_FIXTURES_DIR;

void loadSite(DocumentData& data) {
    FileSource source(kFixtures / "SITE.DPA");
    ResultFileContents contents;
    ASSERT_EQ(ReadResultFile(source, contents), BlockStatus::Ok);
    LoadResultLines(data, std::move(contents), "SITE.DPA");
}

std::vector<std::optional<DepthInterval>> intervalsOf(const DocumentData& data,
                                                      bool withFacts = true) {
    const DocumentAnalysis analysis = AnalyseDocument(data);
    WaveformFactsCache cache;
    const WaveformFactsTable facts =
        withFacts ? cache.factsOf(data, analysis.cracks.size() + 1) : WaveformFactsTable{};
    return CrackDepthIntervals(data, analysis, facts);
}

PointList& crossing(DocumentData& data, std::size_t tab) {
    return *data.line(LineId{LineKind::Crossing, tab - 1});
}

float widthOf(const std::optional<DepthInterval>& interval) {
    return interval ? interval->high - interval->low : -1.0f;
}

TEST(CrackDepthIntervals, OneIntervalPerCrackRoundItsDepth) {
    DocumentData data;
    loadSite(data);
    const DocumentAnalysis analysis = AnalyseDocument(data);
    const auto intervals = intervalsOf(data);
    ASSERT_EQ(intervals.size(), analysis.cracks.size());
    ASSERT_EQ(intervals.size(), 2u);
    for (std::size_t k = 0; k < intervals.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(intervals[k]);
        const float depth = *analysis.cracks[k].crackDepth;
        EXPECT_LE(intervals[k]->low, depth);
        EXPECT_GE(intervals[k]->high, depth);
        EXPECT_LT(intervals[k]->high - intervals[k]->low, 0.5f * depth);
    }
}

// A crossing pick six samples late widens its crack's interval and leaves the other crack's as
// it was. Its confident suggestion tells the interval which pick is off: without the
// waveforms' facts the scatter it causes is unexplained and the interval doubts every pick of
// the site, the non-crossing ones too, and comes out wider still.
TEST(CrackDepthIntervals, ALatePickWidensItsCrackAlone) {
    DocumentData data;
    loadSite(data);
    const auto measured = intervalsOf(data);
    crossing(data, 2)[5].arrivalIndex += 6;
    const auto withFacts = intervalsOf(data);
    const auto withoutFacts = intervalsOf(data, false);
    ASSERT_TRUE(measured[1] && withFacts[1] && withoutFacts[1]);
    EXPECT_GT(widthOf(withFacts[1]), 1.5f * widthOf(measured[1]));
    EXPECT_GT(widthOf(withoutFacts[1]), 1.5f * widthOf(withFacts[1]));
    ASSERT_TRUE(measured[0] && withFacts[0]);
    EXPECT_EQ(withFacts[0]->low, measured[0]->low);
    EXPECT_EQ(withFacts[0]->high, measured[0]->high);
}

TEST(CrackDepthIntervals, NoneWhereADepthIsUndefined) {
    DocumentData data;
    loadSite(data);
    PointList& line = crossing(data, 1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        line[i].record.setManualMark(kManualExcludeMark);
    }
    const auto intervals = intervalsOf(data);
    ASSERT_EQ(intervals.size(), 2u);
    EXPECT_FALSE(intervals[0]);
    EXPECT_TRUE(intervals[1]);

    data.nonCrossingList.reset();
    for (const auto& interval : intervalsOf(data)) {
        EXPECT_FALSE(interval);
    }
}

} // namespace
} // namespace crackdepth
