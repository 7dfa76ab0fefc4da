// `summary`: every crack of a folder in one table, checked against what `analyze` says of each
// file; the refused file's row and exit status; usage errors; a failed write that leaves the
// previous file.
#include "../core/test_support.h"
#include "cli_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace crackdepth {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;
const fs::path kExamples = CRACKDEPTH_EXAMPLES_DIR;
const fs::path kFixtures = CRACKDEPTH_FIXTURES_DIR;

class SummaryCommand : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "site" / "raw");
        fs::copy_file(kExamples / "DEMO.DPA", dir.path() / "site" / "DEMO.DPA");
        fs::copy_file(kFixtures / "SITE.DPA", dir.path() / "site" / "SITE.DPA");
        for (const char* name : {"DEMO.DP0", "DEMO_C1.DP1", "DEMO_C2.DP1", "DEMO_C3.DP1"}) {
            fs::copy_file(kExamples / name, dir.path() / "site" / "raw" / name);
        }
        const auto bytes = testing::readBytes(kExamples / "DEMO.DPA");
        testing::writeBytes(dir.path() / "site" / "BROKEN.DPA",
                            std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 3000));
    }
    testing::CliRun cli(std::vector<std::string> args) { return testing::runCli(args, dir.path()); }

    testing::TempDir dir;
};

TEST_F(SummaryCommand, CsvRowsAgreeWithTheAnalysisOfEachFile) {
    const auto run =
        cli({"summary", "site", "--recursive", "--pair-raw", "--format", "csv", "-o", "out.csv"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const json printed = json::parse(run.out);
    EXPECT_EQ(printed["refused"], 1);
    const std::string csv = [&] {
        const auto bytes = testing::readBytes(dir.path() / "out.csv");
        return std::string(bytes.begin(), bytes.end());
    }();
    ASSERT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 with a byte order mark";
    const json rows = testing::csvRowsOf(csv, dir.path());
    EXPECT_EQ(printed["rows"], rows.size());

    std::vector<std::string> expected{"site/BROKEN.DPA|||"};
    for (const char* file : {"site/DEMO.DPA", "site/SITE.DPA", "site/raw/DEMO.DP0"}) {
        std::vector<std::string> args{"analyze", file};
        if (fs::path(file).extension() == ".DP0") {
            args.push_back("--pair-raw");
        }
        const json document = json::parse(cli(args).out);
        for (const json& crack : document["cracks"]) {
            const json& interval = crack["crackDepthInterval"];
            std::string firstFinding;
            for (const json& check : document["checks"]) {
                if (check["line"] == 0 || check["line"] == crack["line"]) {
                    firstFinding = check["message"].get<std::string>();
                    break;
                }
            }
            const auto number = [](const json& value) {
                return value.is_null() ? std::string() : value.dump();
            };
            expected.push_back(std::string(file) + "|" + crack["line"].dump() + "|" +
                               number(crack["crackDepth"]) + "|" +
                               (interval.is_null() ? "" : number(interval["low"])) + "|" +
                               number(document["B"]) + "|" +
                               number(crack["crackDepthSpread"]["kept"]) + "|" + firstFinding);
        }
    }
    std::vector<std::string> seen;
    for (const json& row : rows) {
        std::string text = row["file"].get<std::string>() + "|" + row["line"].get<std::string>() +
                           "|" + row["crackDepth"].get<std::string>() + "|";
        if (row["error"] == "") {
            text += row["crackDepthLow"].get<std::string>() + "|" + row["B"].get<std::string>() +
                    "|" + row["kept"].get<std::string>() + "|" +
                    row["firstFinding"].get<std::string>();
        } else {
            EXPECT_NE(row["error"].get<std::string>().find("无法识别的文件类型！"),
                      std::string::npos);
        }
        seen.push_back(text);
    }
    EXPECT_EQ(seen, expected);
}

// The PDF and the workbook are drawn by the report program the tool hands them to: the files
// are there, the PDF has the pages the tool says and holds every crack's depth.
TEST_F(SummaryCommand, PdfAndWorkbookComeFromTheReportProgram) {
    const auto pdf = cli({"summary", "site", "--format", "pdf", "-o", "sum.pdf"});
    EXPECT_EQ(pdf.exitCode, 1) << pdf.err;
    const json printed = json::parse(pdf.out);
    EXPECT_EQ(printed["refused"], 1);
    const auto shell = [&](const std::string& command) {
        std::string text;
        if (FILE* pipe = ::popen(
                ("cd " + testing::shellQuote(dir.path().string()) + " && " + command).c_str(),
                "r")) {
            char buffer[4096];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
                text.append(buffer, got);
            }
            ::pclose(pipe);
        }
        return text;
    };
    EXPECT_EQ(shell("pdfinfo sum.pdf | sed -n 's/^Pages: *//p'"), printed["pages"].dump() + "\n");
    const std::string text = shell("pdftotext -layout sum.pdf -");
    const json demo = json::parse(cli({"analyze", "site/DEMO.DPA"}).out);
    for (const json& crack : demo["cracks"]) {
        const std::string depth = crack["crackDepthText"].get<std::string>();
        EXPECT_NE(text.find(depth.substr(0, depth.find('('))), std::string::npos) << depth;
    }

    const auto xlsx = cli({"summary", "site", "--format", "xlsx", "-o", "sum.xlsx"});
    EXPECT_EQ(xlsx.exitCode, 1) << xlsx.err;
    EXPECT_EQ(json::parse(xlsx.out)["rows"], printed["rows"]);
    EXPECT_NE(shell("unzip -l sum.xlsx").find("xl/worksheets/sheet1.xml"), std::string::npos);
}

TEST_F(SummaryCommand, UsageErrorsAndFailedWrites) {
    testing::writeBytes(dir.path() / "kept.csv", {'o', 'l', 'd'});
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string inMessage;
    };
    const std::vector<Case> cases{
        {{"summary", "site", "-o", "x.csv"}, 2, "--format"},
        {{"summary", "site", "--format", "csv"}, 2, "-o"},
        {{"summary", "site", "--format", "html", "-o", "x.html"}, 2, "html"},
        {{"summary", "nowhere", "--format", "csv", "-o", "x.csv"}, 2, "nowhere"},
        {{"summary", "site/DEMO.DPA", "--format", "csv", "-o", "site/DEMO.DPA"}, 2, "overwrite"},
        {{"summary", "site", "--format", "csv", "-o", "missing/out.csv"}, 1, "missing/out.csv"},
    };
    for (const Case& c : cases) {
        const auto run = cli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << run.err;
        EXPECT_NE(run.err.find(c.inMessage), std::string::npos) << run.err;
    }
    EXPECT_EQ(testing::readBytes(dir.path() / "site" / "DEMO.DPA"),
              testing::readBytes(kExamples / "DEMO.DPA"));
    EXPECT_FALSE(fs::exists(dir.path() / "x.csv"));
}

} // namespace
} // namespace crackdepth
