// The window's table of a structure's overview: the cells, the order a header click gives, the
// filter, and a file read again after a save taking its old rows' place.
#include "core/document/batch/overview_table.h"

#include <gtest/gtest.h>

namespace crackdepth {
namespace {

OverviewRow crack(const std::string& file, std::int32_t line, std::optional<float> depth,
                  std::string member = "梁") {
    OverviewRow row;
    row.file = file;
    row.member = std::move(member);
    row.line = line;
    row.name = "C" + std::to_string(line);
    row.crackDepth = depth;
    row.velocity = 4.1234f;
    row.kept = 3;
    row.testDate = "2024-05-0" + std::to_string(line);
    return row;
}

OverviewFile fileOf(const std::string& path, std::vector<OverviewRow> rows) {
    return {path, {}, std::move(rows), {}};
}

OverviewFile refused(const std::string& path, const std::string& why) {
    OverviewRow row;
    row.file = path;
    row.error = why;
    return {path, {}, {row}, {}};
}

// Three files of a folder: a member with two cracks, one with a crack whose depth is
// undefined and one named in Latin letters, and a damaged file.
OverviewTable sampleTable() {
    OverviewTable table("/site");
    OverviewRow deep = crack("/site/A.DPA", 1, 120.5f);
    deep.crackDepthLow = 110.f;
    deep.crackDepthHigh = 131.25f;
    deep.findings = 2;
    deep.firstFinding = "初至偏早";
    table.append(fileOf("/site/A.DPA", {deep, crack("/site/A.DPA", 2, 35.f)}));
    table.append(fileOf("/site/sub/B.DPA", {crack("/site/sub/B.DPA", 1, std::nullopt, "Beam-North"),
                                            crack("/site/sub/B.DPA", 2, 35.f, "Beam-North")}));
    table.append(refused("/site/C.DPA", "文件已损坏 (truncated)"));
    return table;
}

// Each visible row as "file:line".
std::vector<std::string> order(const OverviewTable& table) {
    std::vector<std::string> rows;
    for (std::size_t k = 0; k < table.rowCount(); ++k) {
        rows.push_back(table.cell(k, OverviewColumn::File) + ":" +
                       std::to_string(table.row(k).line));
    }
    return rows;
}

TEST(OverviewTableTest, CellsShowNumbersWithTwoDecimalsAndRefusedFilesTheirReason) {
    const OverviewTable table = sampleTable();
    ASSERT_EQ(table.rowCount(), 5u);
    const auto cells = [&](std::size_t row) {
        std::vector<std::string> texts;
        for (std::size_t c = 0; c < kOverviewColumnCount; ++c) {
            texts.push_back(table.cell(row, static_cast<OverviewColumn>(c)));
        }
        return texts;
    };
    EXPECT_EQ(cells(0), (std::vector<std::string>{"A.DPA", "梁", "C1", "120.50", "110.00 – 131.25",
                                                  "4.12", "3", "2", "初至偏早", "2024-05-01"}));
    EXPECT_EQ(cells(2), (std::vector<std::string>{"sub/B.DPA", "Beam-North", "C1", "--.--", "--.--",
                                                  "4.12", "3", "0", "", "2024-05-01"}));
    EXPECT_EQ(cells(4), (std::vector<std::string>{"C.DPA", "", "无法读取", "", "", "", "", "",
                                                  "文件已损坏 (truncated)", ""}));
    EXPECT_EQ(table.cracks(), 4u);
    EXPECT_EQ(table.refused(), 1u);

    // A measurement without a crack has a row of its own, without a count of estimates.
    OverviewTable single;
    OverviewRow own = crack("/x/N.DPA", 0, std::nullopt);
    single.append(fileOf("/x/N.DPA", {own}));
    EXPECT_EQ(single.cell(0, OverviewColumn::File), "/x/N.DPA") << "outside the root: as it is";
    EXPECT_EQ(single.cell(0, OverviewColumn::Crack), kOverviewNoCrack);
    EXPECT_EQ(single.cell(0, OverviewColumn::Kept), "");
}

TEST(OverviewTableTest, SortsByAnyColumnAndFiltersOnAnyCell) {
    const struct {
        const char* what;
        std::vector<OverviewColumn> clicks;
        std::string filter;
        std::vector<std::string> rows;
    } cases[] = {
        {"reading order", {}, "", {"A.DPA:1", "A.DPA:2", "sub/B.DPA:1", "sub/B.DPA:2", "C.DPA:0"}},
        // As numbers (120.5 after 35, which text would not give), ties in reading order, rows
        // without a depth last.
        {"depth ascending",
         {OverviewColumn::Depth},
         "",
         {"A.DPA:2", "sub/B.DPA:2", "A.DPA:1", "sub/B.DPA:1", "C.DPA:0"}},
        {"a second click reverses, empty rows stay last",
         {OverviewColumn::Depth, OverviewColumn::Depth},
         "",
         {"A.DPA:1", "A.DPA:2", "sub/B.DPA:2", "sub/B.DPA:1", "C.DPA:0"}},
        {"a third click ascends again",
         {OverviewColumn::Depth, OverviewColumn::Depth, OverviewColumn::Depth},
         "",
         {"A.DPA:2", "sub/B.DPA:2", "A.DPA:1", "sub/B.DPA:1", "C.DPA:0"}},
        {"another column starts ascending",
         {OverviewColumn::Depth, OverviewColumn::Depth, OverviewColumn::Findings},
         "",
         {"A.DPA:2", "sub/B.DPA:1", "sub/B.DPA:2", "A.DPA:1", "C.DPA:0"}},
        {"text, empty last",
         {OverviewColumn::Member},
         "",
         {"sub/B.DPA:1", "sub/B.DPA:2", "A.DPA:1", "A.DPA:2", "C.DPA:0"}},
        {"text descending",
         {OverviewColumn::File, OverviewColumn::File},
         "",
         {"sub/B.DPA:1", "sub/B.DPA:2", "C.DPA:0", "A.DPA:1", "A.DPA:2"}},
        {"interval: rows without one last",
         {OverviewColumn::Interval},
         "",
         {"A.DPA:1", "A.DPA:2", "sub/B.DPA:1", "sub/B.DPA:2", "C.DPA:0"}},
        {"Latin letters of either case", {}, "bEAM", {"sub/B.DPA:1", "sub/B.DPA:2"}},
        {"a cell's text as shown", {}, "35.00", {"A.DPA:2", "sub/B.DPA:2"}},
        {"Chinese text", {}, "初至", {"A.DPA:1"}},
        {"a refused file's reason", {}, "TRUNCATED", {"C.DPA:0"}},
        {"filtered and sorted",
         {OverviewColumn::Depth, OverviewColumn::Depth},
         "c2",
         {"A.DPA:2", "sub/B.DPA:2"}},
        {"no match across two cells", {}, "DPA梁", {}},
        {"nothing matches", {}, "xyz", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OverviewTable table = sampleTable();
        for (const OverviewColumn column : c.clicks) {
            table.sortBy(column);
        }
        table.setFilter(c.filter);
        EXPECT_EQ(order(table), c.rows);
        // Files arriving later take their place in the same order and filter.
        OverviewTable growing("/site");
        for (const OverviewColumn column : c.clicks) {
            growing.sortBy(column);
        }
        growing.setFilter(c.filter);
        for (const OverviewFile& file : table.files()) {
            const std::size_t shown = growing.rowCount();
            const std::size_t passing = growing.passingRows(file);
            growing.append(file);
            EXPECT_EQ(growing.rowCount() - shown, passing);
        }
        EXPECT_EQ(order(growing), c.rows);
    }
}

TEST(OverviewTableTest, AFileReadAgainTakesItsRowsPlaceKeepingOrderAndFilter) {
    OverviewTable table = sampleTable();
    table.sortBy(OverviewColumn::Depth);
    table.setFilter("DPA");
    // A save gave A's second crack a depth beyond all others and took its first crack away.
    ASSERT_TRUE(table.replace(fileOf("/site/A.DPA", {crack("/site/A.DPA", 1, 500.f)})));
    EXPECT_EQ(order(table),
              (std::vector<std::string>{"sub/B.DPA:2", "A.DPA:1", "sub/B.DPA:1", "C.DPA:0"}));
    EXPECT_EQ(table.cell(*table.find("/site/A.DPA", 1), OverviewColumn::Depth), "500.00");
    EXPECT_FALSE(table.find("/site/A.DPA", 2));
    // The files keep their reading order, for the report.
    ASSERT_EQ(table.files().size(), 3u);
    EXPECT_EQ(table.files()[0].path, "/site/A.DPA");
    EXPECT_EQ(table.cracks(), 3u);

    // A refused file that reads now has cracks.
    ASSERT_TRUE(table.replace(fileOf("/site/C.DPA", {crack("/site/C.DPA", 1, 1.f)})));
    EXPECT_EQ(table.find("/site/C.DPA", 1), 0u);
    EXPECT_EQ(table.refused(), 0u);

    EXPECT_FALSE(table.replace(fileOf("/site/D.DPA", {crack("/site/D.DPA", 1, 1.f)})));
    EXPECT_EQ(table.rowCount(), 4u);
    table.setFilter("");
    EXPECT_FALSE(table.find("/site/A.DPA", 3)) << "no such crack";
    EXPECT_EQ(table.find("/site/sub/B.DPA", 1), 3u) << "without a depth: last";
}

} // namespace
} // namespace crackdepth
