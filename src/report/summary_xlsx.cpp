// The summary as a workbook: the table of every crack and the list of findings, each on a sheet
// of its own, the values as numbers a formula can use.
#include "core/analysis/fit.h"
#include "report/summary_report.h"
#include "report/workbook_file.h"
#include "report/xlsx_report.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <xlsxwriter.h>

namespace crackdepth::report {
namespace {

// How many characters wide a column must be for `text`: a Chinese character takes two.
double displayWidth(const std::string& text) {
    double width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        width += length >= 3 ? 2 : 1;
        i += length;
    }
    return width;
}

// A sheet written row by row, its columns as wide as their widest text.
class SheetWriter {
public:
    SheetWriter(lxw_worksheet* sheet, lxw_format* number, lxw_format* head)
        : sheet_(sheet), number_(number), head_(head) {}

    void heads(const std::vector<std::string>& texts) {
        for (std::size_t c = 0; c < texts.size(); ++c) {
            text(0, c, texts[c], head_);
        }
        worksheet_freeze_panes(sheet_, 1, 0);
        columns_ = texts.size();
    }
    void text(std::size_t row, std::size_t column, const std::string& value,
              lxw_format* format = nullptr) {
        if (value.empty()) {
            return;
        }
        fit(column, displayWidth(value));
        keep(worksheet_write_string(sheet_, static_cast<lxw_row_t>(row),
                                    static_cast<lxw_col_t>(column), value.c_str(), format));
    }
    // A value as the report prints it: a number where the text is one, else the text.
    void value(std::size_t row, std::size_t column, const std::string& printed) {
        const std::optional<CellNumber> number = cellNumberOf(printed);
        if (!number) {
            text(row, column, printed);
            return;
        }
        fit(column, displayWidth(printed));
        keep(worksheet_write_number(sheet_, static_cast<lxw_row_t>(row),
                                    static_cast<lxw_col_t>(column), number->value,
                                    number->decimals == 0 ? nullptr : number_));
    }
    // The column widths, and a filter on the heads over `rows` rows below them.
    lxw_error finish(std::size_t rows) {
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            keep(worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                      std::clamp(widths_[c] + 2, 6.0, 60.0), nullptr));
        }
        if (columns_ > 0) {
            keep(worksheet_autofilter(sheet_, 0, 0, static_cast<lxw_row_t>(rows),
                                      static_cast<lxw_col_t>(columns_ - 1)));
        }
        return error_;
    }

private:
    void fit(std::size_t column, double width) {
        if (widths_.size() <= column) {
            widths_.resize(column + 1, 0);
        }
        widths_[column] = std::max(widths_[column], width);
    }
    void keep(lxw_error error) {
        if (error_ == LXW_NO_ERROR) {
            error_ = error;
        }
    }

    lxw_worksheet* sheet_;
    lxw_format* number_;
    lxw_format* head_;
    std::vector<double> widths_;
    std::size_t columns_ = 0;
    lxw_error error_ = LXW_NO_ERROR;
};

// The table's columns in the workbook: the interval's ends each in a column of its own, and a
// refused file's reason in the last.
const std::vector<std::string> kTableHeads{
    "文件",       "构件名称", "裂缝", "裂缝深度(mm)", "95 % 区间下限(mm)", "95 % 区间上限(mm)",
    "声速(km/s)", "测点数",   "检查", "首条检查结果", "检测日期",          "未能读入的原因"};

std::string fixed2(const std::optional<float>& value) {
    return value ? formatFixed2(*value) : std::string("--.--");
}

lxw_error writeTable(SheetWriter& sheet, const std::vector<OverviewFile>& files,
                     const std::string& source) {
    sheet.heads(kTableHeads);
    std::size_t r = 0;
    for (const OverviewFile& file : files) {
        for (const OverviewRow& row : file.rows) {
            ++r;
            sheet.text(r, 0, overviewFileLabel(row.file, source));
            if (!row.error.empty()) {
                sheet.text(r, 11, row.error);
                continue;
            }
            const bool crack = row.line > 0;
            sheet.text(r, 1, row.member);
            sheet.text(r, 2, crack ? row.name : "无跨缝测线");
            if (crack) {
                sheet.value(r, 3, fixed2(row.crackDepth));
                sheet.value(r, 4, fixed2(row.crackDepthLow));
                sheet.value(r, 5, fixed2(row.crackDepthHigh));
            }
            sheet.value(r, 6, fixed2(row.velocity));
            if (crack) {
                sheet.value(r, 7, std::to_string(row.kept));
            }
            sheet.value(r, 8, std::to_string(row.findings));
            sheet.text(r, 9, row.firstFinding);
            sheet.text(r, 10, row.testDate);
        }
    }
    return sheet.finish(r);
}

lxw_error writeFindings(SheetWriter& sheet, const std::vector<OverviewFinding>& findings,
                        const std::string& source) {
    sheet.heads({"文件", "测线", "测点", "检查结果"});
    std::size_t r = 0;
    for (const OverviewFinding& finding : findings) {
        ++r;
        sheet.text(r, 0, overviewFileLabel(finding.file, source));
        sheet.text(r, 1, finding.line);
        if (finding.point > 0) {
            sheet.value(r, 2, std::to_string(finding.point));
        }
        sheet.text(r, 3, finding.message);
    }
    return sheet.finish(r);
}

} // namespace

bool WriteSummaryXlsx(const std::vector<OverviewFile>& files, const std::string& source,
                      const std::string& path, std::string& error) {
    const WriteOutcome written =
        WriteWorkbookFile(path, [&](lxw_workbook* workbook) -> std::optional<lxw_error> {
            // The library takes the texts as mutable but only copies them.
            std::string title = kSummaryTitle;
            std::string comments = "汇总来源：" + source;
            lxw_doc_properties properties{};
            properties.title = title.data();
            properties.comments = comments.data();
            lxw_error failed = workbook_set_properties(workbook, &properties);

            lxw_format* number = workbook_add_format(workbook);
            format_set_num_format(number, "0.00");
            lxw_format* head = workbook_add_format(workbook);
            format_set_bold(head);
            const auto keep = [&failed](lxw_error result) {
                if (failed == LXW_NO_ERROR) {
                    failed = result;
                }
            };
            lxw_worksheet* table = workbook_add_worksheet(workbook, kSummaryTableSheet);
            lxw_worksheet* list = workbook_add_worksheet(workbook, kSummaryFindingsSheet);
            if (table == nullptr || list == nullptr) {
                keep(LXW_ERROR_SHEETNAME_ALREADY_USED);
            } else {
                SheetWriter tableSheet(table, number, head);
                keep(writeTable(tableSheet, files, source));
                SheetWriter findingSheet(list, number, head);
                keep(writeFindings(findingSheet, summariseOverview(files).findings, source));
            }
            return failed;
        });
    if (!written.ok) {
        error = written.error;
    }
    return written.ok;
}

} // namespace crackdepth::report
