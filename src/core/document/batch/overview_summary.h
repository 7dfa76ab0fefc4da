// What a summary of a structure's overview says besides its table: the project information
// the files share, the counts, the crack depths' histogram and the findings; and the table as
// CSV. The command-line summary and the window's report of the overview write the same.
#pragma once

#include "core/document/batch/structure_overview.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace crackdepth {

// A field of the project information on the summary's title page.
struct OverviewProjectField {
    const char* label;
    ProjectText text;
};

inline constexpr std::array<OverviewProjectField, 10> kOverviewProjectFields{{
    {"工程名称", kProjectName},
    {"检测单位", kTestingOrganisation},
    {"施工单位", kConstructionOrganisation},
    {"委托单位", kClient},
    {"委托编号", kCommissionNumber},
    {"检测依据", kTestStandard},
    {"仪器型号", kInstrumentModel},
    {"仪器编号", kInstrumentNumber},
    {"检测人员", kTester},
    {"检测日期", kTestDate},
}};

// The crack depths counted in bins of equal width from 0: bin k holds [k·width, (k+1)·width).
struct DepthHistogram {
    float width = 0; // mm; 0 without a defined depth
    std::vector<std::int32_t> counts;
    std::int32_t undefined = 0; // cracks without a depth

    bool operator==(const DepthHistogram&) const = default;
};

// Bins of a round width (1, 2, 2.5 or 5 times a power of ten mm) such that the deepest crack
// falls into at most `maxBins` bins.
DepthHistogram depthHistogramOf(const std::vector<OverviewFile>& files, std::size_t maxBins = 12);

struct OverviewLabeledText {
    std::string label;
    std::string text;
};

// One finding in the summary's list: which file, which line ("不跨缝" for the non-crossing
// line, else the crack's name), which point (1-based, 0 for the line as a whole) and what.
struct OverviewFinding {
    std::string file;
    std::string line;
    std::int32_t point = 0;
    std::string message;
};

struct OverviewSummary {
    std::size_t files = 0;
    std::size_t refused = 0;
    std::size_t cracks = 0;
    std::size_t undefinedDepths = 0;
    std::size_t cracksWithFindings = 0;
    // The fields of kOverviewProjectFields that every file that was read holds alike and not
    // empty.
    std::vector<OverviewLabeledText> commonProject;
    DepthHistogram histogram;
    std::vector<OverviewFinding> findings;
};

OverviewSummary summariseOverview(const std::vector<OverviewFile>& files);

// The CSV of the overview: UTF-8 with a byte order mark, a header row, one row per crack (and
// per file without a crack or refused), CR LF line ends.
std::string overviewCsvHeader();
void appendOverviewCsvRows(std::string& out, const OverviewFile& file);
// The whole CSV of the files.
std::string overviewCsv(const std::vector<OverviewFile>& files);

} // namespace crackdepth
