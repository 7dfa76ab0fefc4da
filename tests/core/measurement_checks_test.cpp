// The measurement checks on the independent site measurement, which passes them all, each
// case disturbing it in one way that an engineer must be told about.
#include "core/common/byte_source.h"
#include "core/data/result_file.h"
#include "core/document/checks/measurement_checks.h"
#include "core/document/checks/suggested_reversals.h"
#include "core/document/checks/waveform_facts_cache.h"
#include "core/document/commands/suggested_picks.h"
#include "core/document/model/line_loading.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace crackdepth {
namespace {

const std::filesystem::path kFixtures = CRACKDEPTH_FIXTURES_DIR;

void setReversal(DocumentData& data, std::size_t crack, std::int32_t index) {
    TestParameters& header = *data.header(LineId{LineKind::Crossing, crack});
    header.lineFlag = 1;
    header.reversalIndex = index;
}

void loadSite(DocumentData& data) {
    FileSource source(kFixtures / "SITE.DPA");
    ResultFileContents contents;
    ASSERT_EQ(ReadResultFile(source, contents), BlockStatus::Ok);
    LoadResultLines(data, std::move(contents), "SITE.DPA");
    // The first arrivals reverse their phase from the first point whose half spacing passes
    // the crack depth: the engineer sets the reversal points there.
    setReversal(data, 0, 3);
    setReversal(data, 1, 7);
}

// (kind, line, point) of each finding; -1 for a finding without a point.
using Finding = std::tuple<CheckKind, std::int32_t, std::int32_t>;

std::vector<Finding> findingsOf(const DocumentData& data) {
    std::vector<Finding> findings;
    for (const MeasurementCheck& check : CheckMeasurement(data, AnalyseDocument(data))) {
        EXPECT_FALSE(check.message.empty());
        findings.emplace_back(check.kind, check.line, check.point.value_or(-1));
    }
    return findings;
}

TEST(MeasurementChecks, EachDisturbanceIsFoundWhereItIs) {
    const auto crossing = [](DocumentData& data, std::int32_t number) -> PointList& {
        return *data.line(LineId{LineKind::Crossing, static_cast<std::size_t>(number - 1)});
    };
    const struct {
        const char* name;
        std::function<void(DocumentData&)> disturb;
        std::vector<Finding> expected;
    } cases[] = {
        {"nothing", [](DocumentData&) {}, {}},
        {"a velocity of about 8.7 km/s",
         [](DocumentData& data) {
             for (std::size_t i = 0; i < data.nonCrossingList->size(); ++i) {
                 (*data.nonCrossingList)[i].distance *= 2;
             }
         },
         {{CheckKind::Velocity, 0, -1}}},
        {"a non-crossing distance 40 mm off",
         [](DocumentData& data) { (*data.nonCrossingList)[2].distance += 40; },
         {{CheckKind::Residual, 0, 2}}},
        {"a pick six samples late",
         [&](DocumentData& data) { crossing(data, 2)[5].arrivalIndex += 6; },
         {{CheckKind::Pick, 2, 5}}},
        {"a pick so early that the path is shorter than the straight one",
         [&](DocumentData& data) { crossing(data, 1)[3].arrivalIndex = 20; },
         {{CheckKind::UndefinedDepth, 1, 3}, {CheckKind::Pick, 1, 3}}},
        {"all points but one excluded by hand, the reversal point cleared",
         [&](DocumentData& data) {
             // Round a reversal point the marks decide nothing.
             data.header(LineId{LineKind::Crossing, 0})->lineFlag = 0;
             PointList& line = crossing(data, 1);
             for (std::size_t i = 1; i < line.size(); ++i) {
                 line[i].record.setManualMark(kManualExcludeMark);
             }
         },
         {{CheckKind::FewKept, 1, -1}, {CheckKind::ReversalUnset, 1, 3}}},
        {"an estimate of a few millimetres kept by hand among estimates of tens",
         [&](DocumentData& data) {
             // The distance whose path gives a depth of 1 % of it: (t·B / Lc)² = 1.0004.
             const DocumentAnalysis analysis = AnalyseDocument(data);
             const float time = analysis.cracks[1].points[6].transitTime;
             MeasuringPoint& point = crossing(data, 2)[6];
             point.distance = time * analysis.fit->B / std::sqrt(1.0004f) + analysis.fit->A;
             point.record.setManualMark(kManualKeepMark);
         },
         {{CheckKind::OutlyingDepth, 2, 6}}},
        {"the converter's limit just after the arrival",
         [&](DocumentData& data) {
             MeasuringPoint& point = crossing(data, 2)[4];
             point.samples[static_cast<std::size_t>(point.arrivalIndex + 5)] = 4095;
         },
         {{CheckKind::Clipped, 2, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentData data;
        loadSite(data);
        c.disturb(data);
        EXPECT_EQ(findingsOf(data), c.expected);
    }
}

// A point read without its waveform is not checked for what only the waveform shows.
TEST(MeasurementChecks, PointsWithoutWaveformsSkipTheWaveformChecks) {
    DocumentData data;
    loadSite(data);
    PointList& line = *data.line(LineId{LineKind::Crossing, 1});
    line[5].arrivalIndex += 6;
    line[5].samples.clear();
    EXPECT_TRUE(findingsOf(data).empty());
}

// The second crack's waveforms turned upside down from point `from` (0-based) to before `to`.
void invertCrack2(DocumentData& data, std::size_t from, std::size_t to) {
    PointList& line = *data.line(LineId{LineKind::Crossing, 1});
    for (std::size_t i = from; i < to && i < line.size(); ++i) {
        for (Sample& s : line[i].samples) {
            s = static_cast<Sample>(2 * kZeroLine - s);
        }
    }
}

void clearReversal(DocumentData& data, std::size_t crack) {
    data.header(LineId{LineKind::Crossing, crack})->lineFlag = 0;
}

bool isReversalFinding(const Finding& finding) {
    const CheckKind kind = std::get<0>(finding);
    return kind == CheckKind::ReversalDiffers || kind == CheckKind::ReversalUnset;
}

// The site's first arrivals reverse from point 4 of the first crack and point 8 of the second.
TEST(MeasurementChecks, AReversalPointSetElsewhereThanTheWaveformsShowOrNotSet) {
    const struct {
        const char* name;
        std::function<void(DocumentData&)> change;
        std::vector<Finding> expected;
    } cases[] = {
        {"set where the waveforms reverse", [](DocumentData&) {}, {}},
        {"the second crack's not set",
         [](DocumentData& data) { clearReversal(data, 1); },
         {{CheckKind::ReversalUnset, 2, 7}}},
        {"neither set",
         [](DocumentData& data) {
             clearReversal(data, 0);
             clearReversal(data, 1);
         },
         {{CheckKind::ReversalUnset, 1, 3}, {CheckKind::ReversalUnset, 2, 7}}},
        {"the second crack's set at point 5",
         [](DocumentData& data) { setReversal(data, 1, 4); },
         {{CheckKind::ReversalDiffers, 2, 4}}},
        {"the second crack's set at point 9, one after the reversal",
         [](DocumentData& data) { setReversal(data, 1, 8); },
         {{CheckKind::ReversalDiffers, 2, 8}}},
        {"the second crack's set past the line's end",
         [](DocumentData& data) { setReversal(data, 1, 20); },
         {{CheckKind::ReversalDiffers, 2, -1}}},
        {"the second crack's waveforms not reversing, its point set at 5",
         [](DocumentData& data) {
             invertCrack2(data, 7, 12);
             setReversal(data, 1, 4);
         },
         {}},
        {"the second crack's reversing back from point 11, its point set at 5",
         [](DocumentData& data) {
             invertCrack2(data, 10, 12);
             setReversal(data, 1, 4);
         },
         {}},
        {"the second crack's waveforms at the reversal missing, its point not set",
         [](DocumentData& data) {
             clearReversal(data, 1);
             PointList& line = *data.line(LineId{LineKind::Crossing, 1});
             line[6].samples.clear();
             line[7].samples.clear();
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentData data;
        loadSite(data);
        c.change(data);
        std::vector<Finding> found = findingsOf(data);
        std::erase_if(found, [](const Finding& f) { return !isReversalFinding(f); });
        EXPECT_EQ(found, c.expected);
    }
}

TEST(MeasurementChecks, ReversalFindingsNameBothPointsCountingFromOne) {
    DocumentData data;
    loadSite(data);
    clearReversal(data, 1);
    const auto unset = CheckMeasurement(data, AnalyseDocument(data));
    ASSERT_EQ(unset.size(), 1u);
    EXPECT_STREQ(checkKindName(unset[0].kind), "reversal-unset");
    EXPECT_NE(unset[0].message.find("跨缝2 测点8"), std::string::npos) << unset[0].message;

    setReversal(data, 1, 4);
    const auto differs = CheckMeasurement(data, AnalyseDocument(data));
    const auto found = std::find_if(differs.begin(), differs.end(), [](const auto& check) {
        return check.kind == CheckKind::ReversalDiffers;
    });
    ASSERT_NE(found, differs.end());
    EXPECT_STREQ(checkKindName(found->kind), "reversal-differs");
    EXPECT_NE(found->message.find("测点5"), std::string::npos) << found->message;
    EXPECT_NE(found->message.find("测点8"), std::string::npos) << found->message;
}

TEST(SuggestedReversals, OnePerCrackInTabOrder) {
    DocumentData data;
    loadSite(data);
    invertCrack2(data, 7, 12); // the second crack's no longer reverse
    WaveformFactsCache cache;
    const auto reversals = suggestedReversals(data, cache.factsOf(data, 3));
    ASSERT_EQ(reversals.size(), 2u);
    ASSERT_TRUE(reversals[0]);
    EXPECT_EQ(reversals[0]->index, 3);
    EXPECT_TRUE(isConfident(*reversals[0]));
    EXPECT_FALSE(reversals[1]);
    // Facts that do not reach a crack suggest nothing for it.
    const auto partial = suggestedReversals(data, cache.factsOf(data, 1));
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_FALSE(partial[0] || partial[1]);
}

} // namespace
} // namespace crackdepth
