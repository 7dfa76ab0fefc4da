// The summary report of a structure's overview: every crack of many measurements with its depth,
// its 95 % interval and what needs a second look, as a PDF (title page, the table, the crack
// depths' histogram and the findings) and as a workbook (the table and the findings). Both are
// written whole or not at all: a failed write leaves what was there.
#pragma once

#include "core/data/print_settings.h"
#include "core/document/batch/overview_summary.h"
#include "core/document/batch/structure_overview.h"

#include <optional>
#include <string>
#include <vector>

namespace crackdepth::report {

inline constexpr const char* kSummaryTitle = "裂缝深度检测汇总报告";
inline constexpr const char* kSummaryTableSheet = "裂缝总览";
inline constexpr const char* kSummaryFindingsSheet = "检查结果";

// The table's columns, in order: 文件, 构件名称, 裂缝, 裂缝深度(mm), 95 % 区间(mm), 声速(km/s),
// 测点数, 检查, 首条检查结果, 检测日期.
inline constexpr std::size_t kSummaryColumns = 10;
const std::vector<std::string>& summaryTableHeads();

// The texts of one row of the table; a refused file's row holds its file and its reason only.
std::vector<std::string> summaryRowTexts(const OverviewRow& row, const std::string& source);

// `source`: what the overview was made of, shown on the title page (the folder's path).
// `print`: the page frame (margins, header, footer, rules) of the reports; the summary's pages
// are numbered whatever it says, as a table of many pages needs.
// Returns the number of pages, or none with `error` set when the file cannot be written.
std::optional<int> WriteSummaryPdf(const std::vector<OverviewFile>& files,
                                   const std::string& source, const PrintSettings& print,
                                   const std::string& path, std::string& error);

// One sheet "裂缝总览" with the table (numbers as number cells, the header row bold and frozen,
// the columns as wide as their texts), one sheet "检查结果" with the findings. Returns false with
// `error` set when the file cannot be written.
bool WriteSummaryXlsx(const std::vector<OverviewFile>& files, const std::string& source,
                      const std::string& path, std::string& error);

} // namespace crackdepth::report
