// A structure's overview: one row per crack of every measurement of a folder in path order, a
// row with the reason for a file that cannot be read, raw files read as their merge, a reading
// that stops when asked; the summary's histogram and shared project information; its CSV.
#include "core/common/numbers.h"
#include "core/document/batch/overview_summary.h"
#include "core/document/batch/structure_overview.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace crackdepth {
namespace {

namespace fs = std::filesystem;
const fs::path kExamples = CRACKDEPTH_EXAMPLES_DIR;

std::vector<OverviewFile> readAll(const std::vector<BatchInput>& inputs, unsigned threads) {
    std::vector<OverviewFile> files;
    EXPECT_TRUE(ReadStructureOverview(inputs, threads, [&](std::size_t k, OverviewFile&& file) {
        EXPECT_EQ(k, files.size());
        files.push_back(std::move(file));
        return true;
    }));
    return files;
}

TEST(StructureOverview, FolderGivesOneRowPerCrackInPathOrder) {
    testing::TempDir dir;
    const fs::path root = dir.path();
    fs::create_directories(root / "a");
    fs::create_directories(root / "raw");
    fs::copy_file(kExamples / "DEMO.DPA", root / "a" / "M1.DPA");
    fs::copy_file(kExamples / "DEMO.DPA", root / "M2.DPA");
    const auto bytes = testing::readBytes(kExamples / "DEMO.DPA");
    testing::writeBytes(root / "BAD.DPA", {bytes.begin(), bytes.begin() + 3000});
    for (const char* name : {"DEMO.DP0", "DEMO_C1.DP1", "DEMO_C2.DP1", "DEMO_C3.DP1"}) {
        fs::copy_file(kExamples / name, root / "raw" / name);
    }
    fs::copy_file(kExamples / "DEMO.DP0", root / "raw" / "LONE.DP0"); // no crossing partner

    std::string error;
    const auto inputs = batchInputs({root.string()}, true, true, error);
    ASSERT_TRUE(inputs) << error;
    const std::vector<OverviewFile> files = readAll(*inputs, 2);

    std::vector<std::pair<std::string, std::int32_t>> order;
    for (const OverviewFile& file : files) {
        for (const OverviewRow& row : file.rows) {
            EXPECT_EQ(row.file, file.path);
            order.emplace_back(fs::relative(row.file, root).string(), row.line);
        }
    }
    const std::vector<std::pair<std::string, std::int32_t>> expected{
        {"BAD.DPA", 0},      {"M2.DPA", 1},       {"M2.DPA", 2},       {"M2.DPA", 3},
        {"a/M1.DPA", 1},     {"a/M1.DPA", 2},     {"a/M1.DPA", 3},     {"raw/DEMO.DP0", 1},
        {"raw/DEMO.DP0", 2}, {"raw/DEMO.DP0", 3}, {"raw/LONE.DP0", 0},
    };
    EXPECT_EQ(order, expected);

    ASSERT_EQ(files.size(), 5u);
    EXPECT_TRUE(files[0].refused());
    EXPECT_NE(files[0].rows[0].error.find("无法识别的文件类型！"), std::string::npos);
    EXPECT_FALSE(files[0].rows[0].crackDepth);

    const OverviewFile& result = files[1];
    const OverviewFile& raw = files[3];
    EXPECT_FALSE(result.refused());
    for (std::size_t k = 0; k < 3; ++k) {
        const OverviewRow& row = result.rows[k];
        EXPECT_EQ(row.member, "DEMO");
        EXPECT_EQ(row.name, "DEMO_C" + std::to_string(k + 1));
        ASSERT_TRUE(row.crackDepth && row.crackDepthLow && row.crackDepthHigh && row.velocity);
        EXPECT_LE(*row.crackDepthLow, *row.crackDepth);
        EXPECT_GE(*row.crackDepthHigh, *row.crackDepth);
        EXPECT_GE(row.kept, 2);
        EXPECT_EQ(row.findings > 0, !row.firstFinding.empty());
        EXPECT_FALSE(row.testDate.empty());
        // The raw files are the same measurement: the same numbers, without the project
        // information that only a result file carries.
        EXPECT_EQ(raw.rows[k].crackDepth, row.crackDepth);
        EXPECT_EQ(raw.rows[k].crackDepthLow, row.crackDepthLow);
        EXPECT_EQ(raw.rows[k].velocity, row.velocity);
        EXPECT_EQ(raw.rows[k].member, "");
    }
    EXPECT_EQ(formatFixed2(*result.rows[0].crackDepth), "169.55");
    EXPECT_EQ(files[2].rows, [&] {
        auto rows = result.rows;
        for (OverviewRow& row : rows) {
            row.file = files[2].path;
        }
        return rows;
    }());

    const OverviewRow& lone = files[4].rows[0];
    EXPECT_EQ(lone.line, 0);
    EXPECT_TRUE(lone.error.empty());
    EXPECT_FALSE(lone.crackDepth);
    EXPECT_EQ(lone.velocity, result.rows[0].velocity);
}

TEST(StructureOverview, ReadingStopsWhenTheTakerDeclines) {
    const std::vector<BatchInput> inputs(40, BatchInput{(kExamples / "DEMO.DPA").string(), {}, {}});
    for (const unsigned threads : {1u, 2u, 4u}) {
        std::vector<std::size_t> taken;
        const bool whole =
            ReadStructureOverview(inputs, threads, [&](std::size_t k, OverviewFile&&) {
                taken.push_back(k);
                return k < 3;
            });
        EXPECT_FALSE(whole) << threads;
        EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2, 3})) << threads;
    }
}

OverviewFile fileWithDepths(const std::string& path,
                            const std::vector<std::optional<float>>& depths) {
    OverviewFile file{path, {}, {}, {}};
    for (std::size_t k = 0; k < depths.size(); ++k) {
        OverviewRow row;
        row.file = path;
        row.line = static_cast<std::int32_t>(k + 1);
        row.name = "C" + std::to_string(k + 1);
        row.crackDepth = depths[k];
        file.rows.push_back(row);
    }
    return file;
}

TEST(OverviewSummary, HistogramBinsHaveARoundWidthAndCoverTheDeepestCrack) {
    struct Case {
        std::vector<std::optional<float>> depths;
        float width;
        std::vector<std::int32_t> counts;
        std::int32_t undefined;
    };
    const std::vector<Case> cases{
        {{}, 0, {}, 0},
        {{std::nullopt}, 0, {}, 1},
        {{169.55f, 68.2f, 117.65f}, 20, {0, 0, 0, 1, 0, 1, 0, 0, 1}, 0},
        {{0.0f, 5.0f}, 0.5f, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0},
        // A crack exactly on the top edge of twelve bins of 10 mm needs a wider bin.
        {{120.0f, 10.0f, std::nullopt}, 20, {1, 0, 0, 0, 0, 0, 1}, 1},
        {{999.0f}, 100, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        const DepthHistogram histogram = depthHistogramOf({fileWithDepths("F.DPA", c.depths)});
        EXPECT_EQ(histogram.width, c.width);
        EXPECT_EQ(histogram.counts, c.counts);
        EXPECT_EQ(histogram.undefined, c.undefined);
    }
}

TEST(OverviewSummary, SharedProjectFieldsCountsAndFindings) {
    OverviewFile first = fileWithDepths("A.DPA", {100.0f, std::nullopt});
    OverviewFile second = fileWithDepths("B.DPA", {50.0f});
    for (OverviewFile* file : {&first, &second}) {
        file->project.texts[kProjectName] = "桥梁检测";
        file->project.texts[kTestingOrganisation] = "检测中心";
        file->project.texts[kClient] = ""; // empty everywhere: not shown
    }
    first.project.texts[kTestDate] = "2026-12-01";
    second.project.texts[kTestDate] = "2026-12-02"; // differs: not shown
    first.rows[0].findings = 1;
    first.checks.push_back({0, std::nullopt, CheckKind::Velocity, "声速偏低"});
    first.checks.push_back({2, 4, CheckKind::Pick, "首波可疑"});
    const OverviewFile refused =
        refusedOverviewFile("C.DPA", {"无法识别的文件类型！", "C.DPA: damaged"});

    const OverviewSummary summary = summariseOverview({first, second, refused});
    EXPECT_EQ(summary.files, 3u);
    EXPECT_EQ(summary.refused, 1u);
    EXPECT_EQ(summary.cracks, 3u);
    EXPECT_EQ(summary.undefinedDepths, 1u);
    EXPECT_EQ(summary.cracksWithFindings, 1u);
    ASSERT_EQ(summary.commonProject.size(), 2u);
    EXPECT_EQ(summary.commonProject[0].label, "工程名称");
    EXPECT_EQ(summary.commonProject[0].text, "桥梁检测");
    EXPECT_EQ(summary.commonProject[1].label, "检测单位");
    ASSERT_EQ(summary.findings.size(), 2u);
    EXPECT_EQ(summary.findings[0].line, "不跨缝");
    EXPECT_EQ(summary.findings[0].point, 0);
    EXPECT_EQ(summary.findings[1].line, "C2");
    EXPECT_EQ(summary.findings[1].point, 5);
}

TEST(OverviewSummary, CsvCellsAreQuotedNumbersShortestAndRefusedRowsEmpty) {
    OverviewFile file = fileWithDepths("dir,1/A.DPA", {169.55f, std::nullopt});
    file.rows[0].member = "梁 \"1\"";
    file.rows[0].crackDepthLow = 165.2f;
    file.rows[0].crackDepthHigh = 173.9f;
    file.rows[0].velocity = 4.1914186f;
    file.rows[0].kept = 6;
    file.rows[0].findings = 2;
    file.rows[0].firstFinding = "第一条\n第二条";
    file.rows[0].testDate = "2024-5-20";
    std::string csv = overviewCsvHeader();
    appendOverviewCsvRows(csv, file);
    appendOverviewCsvRows(csv, refusedOverviewFile("B.DPA", {"", "B.DPA: a FIFO"}));
    EXPECT_EQ(csv, "\xEF\xBB\xBF"
                   "file,member,line,name,crackDepth,crackDepthLow,crackDepthHigh,B,kept,findings,"
                   "firstFinding,testDate,error\r\n"
                   "\"dir,1/A.DPA\",\"梁 \"\"1\"\"\",1,C1,169.55,165.2,173.9,4.1914186,6,2,"
                   "\"第一条\n第二条\",2024-5-20,\r\n"
                   "\"dir,1/A.DPA\",,2,C2,,,,,0,0,,,\r\n"
                   "B.DPA,,,,,,,,,,,,B.DPA: a FIFO\r\n");
}

} // namespace
} // namespace crackdepth
