// The summary report of a structure's overview as other programs read it: the PDF's text through
// pdftotext and its pages through pdfinfo, the workbook's sheets from its package.
#include "core/analysis/fit.h"
#include "core/common/bytes.h"
#include "core/data/result_file.h"
#include "core/document/batch/batch_inputs.h"
#include "core/document/batch/overview_summary.h"
#include "core/document/batch/structure_overview.h"
#include "office_support.h"
#include "report/summary_report.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <pugixml.hpp>

namespace crackdepth::report {
namespace {

namespace fs = std::filesystem;
using testing::quoted;
using testing::shellOutput;

std::vector<std::uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The demo's result file with project texts of its own: the result file ends with its project
// block.
void writeDemoWithProject(const fs::path& path,
                          const std::vector<std::pair<ProjectText, std::string>>& texts) {
    std::vector<std::uint8_t> bytes = bytesOf(fs::path(CRACKDEPTH_EXAMPLES_DIR) / "DEMO.DPA");
    ASSERT_GT(bytes.size(), ProjectBlock::kByteSize);
    const std::size_t at = bytes.size() - ProjectBlock::kByteSize;
    ProjectBlock block;
    ReadProjectBlock(std::span(bytes).subspan(at), block);
    ProjectInfo info;
    block.copyInto(info);
    for (const auto& [field, text] : texts) {
        info.texts[field] = text;
    }
    block.copyFrom(info);
    bytes.resize(at);
    WriteProjectBlock(bytes, block);
    writeBytes(path, bytes);
}

std::vector<OverviewFile> overviewOf(const fs::path& folder) {
    std::string error;
    const auto inputs = batchInputs({folder.string()}, false, false, error);
    EXPECT_TRUE(inputs.has_value()) << error;
    std::vector<OverviewFile> files;
    ReadStructureOverview(inputs.value_or(std::vector<BatchInput>{}), 2,
                          [&](std::size_t, OverviewFile&& file) {
                              files.push_back(std::move(file));
                              return true;
                          });
    return files;
}

// The PDF's pages as text laid out as on paper.
std::vector<std::string> pdfPages(const fs::path& pdf) {
    const auto [text, ok] = shellOutput("pdftotext -layout " + quoted(pdf.string()) + " -");
    EXPECT_TRUE(ok);
    std::vector<std::string> pages;
    std::size_t from = 0;
    for (std::size_t feed = text.find('\f'); feed != std::string::npos;
         feed = text.find('\f', from)) {
        pages.push_back(text.substr(from, feed - from));
        from = feed + 1;
    }
    return pages;
}

int pdfPageCount(const fs::path& pdf) {
    const auto [info, ok] = shellOutput("pdfinfo " + quoted(pdf.string()));
    EXPECT_TRUE(ok);
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

// The first `count` characters of a UTF-8 text.
std::string leading(const std::string& text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        const auto lead = static_cast<unsigned char>(text[i]);
        i += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
    return text.substr(0, i);
}

bool hasPopplerTools() {
    return shellOutput("command -v pdftotext && command -v pdfinfo").second;
}

// A folder of three measurements: two with the demo's cracks whose project texts differ in the
// testing organisation only, and a damaged copy cut short.
class SummaryReport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = fs::path(dir_.path().toStdString()) / "桥梁";
        fs::create_directory(folder_);
        writeDemoWithProject(folder_ / "A.DPA", {{kProjectName, "示例大桥"},
                                                 {kTestingOrganisation, "第一检测所"},
                                                 {kTester, "检测员甲"},
                                                 {kComponentName, "梁一"}});
        writeDemoWithProject(folder_ / "B.DPA", {{kProjectName, "示例大桥"},
                                                 {kTestingOrganisation, "第二检测所"},
                                                 {kTester, "检测员甲"},
                                                 {kComponentName, "梁二"}});
        std::vector<std::uint8_t> damaged = bytesOf(fs::path(CRACKDEPTH_EXAMPLES_DIR) / "DEMO.DPA");
        damaged.resize(damaged.size() / 3);
        writeBytes(folder_ / "C.DPA", damaged);
        files_ = overviewOf(folder_);
        ASSERT_EQ(files_.size(), 3u);
        ASSERT_FALSE(files_[0].refused());
        ASSERT_TRUE(files_[2].refused());
    }

    fs::path out(const std::string& name) const {
        return fs::path(dir_.path().toStdString()) / name;
    }

    QTemporaryDir dir_;
    fs::path folder_;
    std::vector<OverviewFile> files_;
};

TEST_F(SummaryReport, PdfHoldsTheTitleProjectCracksRefusalHistogramAndFindings) {
    if (!hasPopplerTools()) {
        GTEST_SKIP() << "pdftotext or pdfinfo is not installed";
    }
    const fs::path pdf = out("summary.pdf");
    std::string error;
    // The page frame of the reports: the user's header on every page, and page numbers even
    // where the reports have none.
    PrintSettings print;
    print.headerOn = 1;
    print.headerText = "某某检测有限公司";
    print.pageNumberOn = 0;
    const std::optional<int> pages =
        WriteSummaryPdf(files_, folder_.string(), print, pdf.string(), error);
    ASSERT_TRUE(pages.has_value()) << error;
    EXPECT_EQ(pdfPageCount(pdf), *pages);
    const std::vector<std::string> texts = pdfPages(pdf);
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(*pages));
    for (std::size_t page = 0; page < texts.size(); ++page) {
        EXPECT_NE(texts[page].find(print.headerText), std::string::npos) << page;
        EXPECT_NE(texts[page].find(std::to_string(page + 1)), std::string::npos) << page;
    }

    // The title page: the source, the texts every file shares and none that differs.
    const std::string& title = texts.front();
    EXPECT_NE(title.find(kSummaryTitle), std::string::npos) << title;
    EXPECT_NE(title.find(folder_.string()), std::string::npos) << title;
    EXPECT_NE(title.find("工程名称"), std::string::npos) << title;
    EXPECT_NE(title.find("示例大桥"), std::string::npos) << title;
    EXPECT_NE(title.find("检测员甲"), std::string::npos) << title;
    EXPECT_EQ(title.find("检测单位"), std::string::npos) << title;
    EXPECT_EQ(title.find("检测所"), std::string::npos) << title;

    std::string all;
    for (const std::string& text : texts) {
        all += text;
    }
    // Every crack with its depth as the analysis gives it, and the damaged file's reason.
    std::size_t cracks = 0;
    for (const OverviewFile& file : files_) {
        for (const OverviewRow& row : file.rows) {
            if (row.crackDepth) {
                ++cracks;
                EXPECT_NE(all.find(formatFixed2(*row.crackDepth)), std::string::npos)
                    << file.path << " crack " << row.line;
            }
        }
    }
    EXPECT_EQ(cracks, 6u);
    EXPECT_NE(all.find("梁二"), std::string::npos);
    EXPECT_NE(all.find("C.DPA"), std::string::npos);
    EXPECT_NE(all.find(leading(files_[2].rows.front().error, 16)), std::string::npos)
        << files_[2].rows.front().error;

    const OverviewSummary summary = summariseOverview(files_);
    EXPECT_NE(all.find("裂缝深度分布"), std::string::npos);
    EXPECT_NE(all.find("无深度的裂缝：" + std::to_string(summary.histogram.undefined) + " 条"),
              std::string::npos);
    EXPECT_NE(all.find("测量检查结果（" + std::to_string(summary.findings.size()) + " 条）"),
              std::string::npos);
    for (const OverviewFinding& finding : summary.findings) {
        EXPECT_NE(all.find(leading(finding.message, 10)), std::string::npos) << finding.message;
    }
}

// `count` copies of the folder's first measurement, each under a name of its own.
std::vector<OverviewFile> copiesOf(const OverviewFile& file, int count) {
    std::vector<OverviewFile> files;
    for (int k = 0; k < count; ++k) {
        OverviewFile copy = file;
        char name[32];
        std::snprintf(name, sizeof name, "/data/F%04d.DPA", k);
        copy.path = name;
        for (OverviewRow& row : copy.rows) {
            row.file = name;
        }
        files.push_back(std::move(copy));
    }
    return files;
}

TEST_F(SummaryReport, ALongTableGoesOverPagesWithItsHeadsOnEachAndNoRowLostOrRepeated) {
    if (!hasPopplerTools()) {
        GTEST_SKIP() << "pdftotext or pdfinfo is not installed";
    }
    const std::vector<OverviewFile> files = copiesOf(files_.front(), 200);
    const fs::path pdf = out("long.pdf");
    std::string error;
    const std::optional<int> pages = WriteSummaryPdf(files, "/data", {}, pdf.string(), error);
    ASSERT_TRUE(pages.has_value()) << error;
    EXPECT_EQ(pdfPageCount(pdf), *pages);

    std::string tableText;
    int tablePages = 0;
    for (const std::string& page : pdfPages(pdf)) {
        if (page.find("裂缝一览") == std::string::npos) {
            continue;
        }
        ++tablePages;
        // A head may set its unit on a line of its own.
        for (const std::string& head : summaryTableHeads()) {
            const std::string label = head.substr(0, head.find('('));
            EXPECT_NE(page.find(label), std::string::npos) << "page " << tablePages << ": " << head;
        }
        tableText += page;
    }
    EXPECT_GE(tablePages, 600 / 40);
    const std::size_t rows = files.front().rows.size();
    for (const OverviewFile& file : files) {
        const std::string name = fs::path(file.path).filename().string();
        EXPECT_EQ(occurrences(tableText, name), rows) << name;
    }
}

// A sheet's cells by reference ("D2"): whether each is a number, and its text or value.
struct Cell {
    bool number = false;
    std::string text;
    double value = 0;
};

std::map<std::string, Cell> sheetCells(const std::map<std::string, std::string>& parts,
                                       const std::string& sheetPart) {
    std::vector<std::string> strings;
    pugi::xml_document shared;
    if (parts.count("xl/sharedStrings.xml") != 0 &&
        shared.load_string(parts.at("xl/sharedStrings.xml").c_str())) {
        for (pugi::xml_node si : shared.child("sst").children("si")) {
            strings.push_back(si.child("t").text().get());
        }
    }
    std::map<std::string, Cell> cells;
    pugi::xml_document sheet;
    EXPECT_TRUE(sheet.load_string(parts.at(sheetPart).c_str())) << sheetPart;
    for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
        for (pugi::xml_node c : row.children("c")) {
            Cell cell;
            if (std::string(c.attribute("t").value()) == "s") {
                const auto index = c.child("v").text().as_uint();
                cell.text = index < strings.size() ? strings[index] : "?";
            } else {
                cell.number = true;
                cell.value = c.child("v").text().as_double();
            }
            cells[c.attribute("r").value()] = cell;
        }
    }
    return cells;
}

TEST_F(SummaryReport, WorkbookHoldsTheTableAsNumbersAndTheFindings) {
    const fs::path xlsx = out("summary.xlsx");
    std::string error;
    ASSERT_TRUE(WriteSummaryXlsx(files_, folder_.string(), xlsx.string(), error)) << error;
    const std::map<std::string, std::string> parts = testing::packageParts(xlsx);
    ASSERT_EQ(parts.count("xl/workbook.xml"), 1u);
    const std::string& workbook = parts.at("xl/workbook.xml");
    EXPECT_LT(workbook.find(kSummaryTableSheet), workbook.find(kSummaryFindingsSheet));

    // The heads frozen above the rows, the columns given widths.
    const std::string& tableXml = parts.at("xl/worksheets/sheet1.xml");
    EXPECT_NE(tableXml.find("ySplit=\"1\""), std::string::npos);
    EXPECT_NE(tableXml.find("<col "), std::string::npos);
    const std::map<std::string, Cell> table = sheetCells(parts, "xl/worksheets/sheet1.xml");
    EXPECT_EQ(table.at("A1").text, "文件");
    EXPECT_EQ(table.at("D1").text, "裂缝深度(mm)");

    // One row a crack in the files' order, the values as numbers of the printed texts.
    int row = 2;
    for (const OverviewFile& file : files_) {
        for (const OverviewRow& overview : file.rows) {
            const std::string r = std::to_string(row++);
            EXPECT_EQ(table.at("A" + r).text, fs::path(file.path).filename().string());
            if (file.refused()) {
                EXPECT_EQ(table.at("L" + r).text, overview.error);
                EXPECT_EQ(table.count("D" + r), 0u);
                continue;
            }
            EXPECT_EQ(table.at("B" + r).text, overview.member);
            EXPECT_EQ(table.at("C" + r).text, overview.name);
            const std::vector<std::pair<std::string, std::optional<float>>> values{
                {"D", overview.crackDepth},
                {"E", overview.crackDepthLow},
                {"F", overview.crackDepthHigh},
                {"G", overview.velocity}};
            for (const auto& [column, value] : values) {
                const Cell& cell = table.at(column + r);
                ASSERT_TRUE(value.has_value()) << column + r;
                EXPECT_TRUE(cell.number) << column + r << " " << cell.text;
                EXPECT_EQ(formatFixed2(static_cast<float>(cell.value)), formatFixed2(*value))
                    << column + r;
            }
            EXPECT_TRUE(table.at("H" + r).number);
            EXPECT_EQ(table.at("H" + r).value, overview.kept);
            EXPECT_EQ(table.at("I" + r).value, overview.findings);
        }
    }
    EXPECT_EQ(table.count("A" + std::to_string(row)), 0u);

    const OverviewSummary summary = summariseOverview(files_);
    const std::map<std::string, Cell> findings = sheetCells(parts, "xl/worksheets/sheet2.xml");
    EXPECT_EQ(findings.at("D1").text, "检查结果");
    for (std::size_t k = 0; k < summary.findings.size(); ++k) {
        const std::string r = std::to_string(k + 2);
        EXPECT_EQ(findings.at("D" + r).text, summary.findings[k].message);
        EXPECT_EQ(findings.at("B" + r).text, summary.findings[k].line);
    }
    EXPECT_EQ(findings.count("A" + std::to_string(summary.findings.size() + 2)), 0u);
}

TEST_F(SummaryReport, NowhereToWriteGivesAnErrorAndLeavesNoFile) {
    const fs::path missing = out("missing") / "summary";
    const fs::path folder = out("taken");
    fs::create_directory(folder);
    for (const fs::path& path : {missing, folder}) {
        std::string error;
        EXPECT_FALSE(
            WriteSummaryPdf(files_, "", {}, path.string() + (path == folder ? "" : ".pdf"), error)
                .has_value());
        EXPECT_FALSE(error.empty());
        error.clear();
        EXPECT_FALSE(
            WriteSummaryXlsx(files_, "", path.string() + (path == folder ? "" : ".xlsx"), error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(fs::exists(out("missing")));
    EXPECT_TRUE(fs::is_empty(folder));
    // Nothing beside the folder either: no temporary file left behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out(""))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"taken", "桥梁"}));
}

} // namespace
} // namespace crackdepth::report
