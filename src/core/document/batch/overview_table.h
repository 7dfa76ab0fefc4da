// What the window's table of a structure's overview shows: its columns, the text of each
// cell, the order the operator sorted it by, the filter typed above it and the rows that pass,
// kept up to date while files arrive and when a file is read again after a save. The window's
// model only asks this table.
#pragma once

#include "core/document/batch/structure_overview.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace crackdepth {

enum class OverviewColumn {
    File,
    Member,
    Crack,
    Depth,
    Interval,
    Velocity,
    Kept,
    Findings,
    FirstFinding,
    TestDate,
};

inline constexpr std::array<const char*, 10> kOverviewColumnTitles{
    "文件",       "构件名称", "裂缝", "裂缝深度(mm)", "95 % 区间(mm)",
    "声速(km/s)", "测点数",   "检查", "首条检查结果", "检测日期",
};
inline constexpr std::size_t kOverviewColumnCount = kOverviewColumnTitles.size();

// Where a number is missing (no depth, no interval, no fit).
inline constexpr const char* kOverviewNoNumber = "--.--";
// The crack column of a measurement without a crack, and of a file that was refused.
inline constexpr const char* kOverviewNoCrack = "无裂缝";
inline constexpr const char* kOverviewRefused = "无法读取";

class OverviewTable {
public:
    // Files are shown by their path relative to `root` (the folder of the overview); paths
    // outside it as they are.
    explicit OverviewTable(std::string root = {});

    // A file read: its rows join the table after those of the files before it, in the place
    // the current order gives them, and show if they pass the filter.
    void append(OverviewFile file);
    // A file read again: its rows take the place of its old ones, order and filter kept.
    // False (and nothing changes) when the table holds no such file.
    bool replace(OverviewFile file);
    void clear();

    // The files in the order they were read (what a report of the overview lists).
    const std::vector<OverviewFile>& files() const { return files_; }
    std::size_t cracks() const;
    std::size_t refused() const;

    // The rows that pass the filter, in the current order.
    std::size_t rowCount() const { return visible_.size(); }
    const OverviewRow& row(std::size_t visibleRow) const;
    std::string cell(std::size_t visibleRow, OverviewColumn column) const;
    // The visible row of crack `line` of `file` (0: the file's own row), if it shows.
    std::optional<std::size_t> find(const std::string& file, std::int32_t line) const;
    // How many of a file's rows would show under the current filter.
    std::size_t passingRows(const OverviewFile& file) const;
    // True while the rows show in reading order, so that a new file's rows come last.
    bool inReadingOrder() const { return !sortColumn_; }

    // A click on a column's header: sorts by it ascending, or reverses the order when it
    // already sorts by it. Numbers sort as numbers, rows without a value last in either
    // direction, and rows that compare equal keep their reading order.
    void sortBy(OverviewColumn column);
    std::optional<OverviewColumn> sortColumn() const { return sortColumn_; }
    bool descending() const { return descending_; }

    // Rows whose cells hold `text` (Latin letters of either case alike) pass; empty: all.
    void setFilter(std::string text);
    const std::string& filter() const { return filter_; }

    // The text of a row's cell, as the table shows it.
    std::string cellText(const OverviewRow& row, OverviewColumn column) const;

private:
    struct Entry {
        std::size_t file = 0; // index into files_
        std::size_t row = 0;  // index into the file's rows
        std::string folded;   // every cell's text, Latin letters in lower case, for the filter
    };
    const OverviewRow& rowOf(const Entry& entry) const;
    Entry entryOf(std::size_t file, std::size_t row) const;
    std::string foldedCells(const OverviewRow& row) const;
    bool passes(const std::string& folded) const;
    // Whether entry a comes before entry b in the current order.
    bool before(std::size_t a, std::size_t b) const;
    void rebuildEntries();
    void rebuildVisible();
    // Puts a new entry into the visible order (it comes after every entry in reading order).
    void placeVisible(std::size_t entry);

    std::string root_;
    std::vector<OverviewFile> files_;
    std::vector<Entry> entries_;       // every row in reading order
    std::vector<std::size_t> visible_; // indices into entries_
    std::optional<OverviewColumn> sortColumn_;
    bool descending_ = false;
    std::string filter_;       // as typed
    std::string foldedFilter_; // Latin letters in lower case
};

} // namespace crackdepth
