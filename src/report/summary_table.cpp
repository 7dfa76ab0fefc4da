#include "core/analysis/fit.h"
#include "report/summary_report.h"

namespace crackdepth::report {
namespace {

constexpr const char* kNoValue = "--.--";

std::string fixed2(const std::optional<float>& value) {
    return value ? formatFixed2(*value) : std::string(kNoValue);
}

} // namespace

const std::vector<std::string>& summaryTableHeads() {
    static const std::vector<std::string> heads{
        "文件",       "构件名称", "裂缝", "裂缝深度(mm)", "95 % 区间(mm)",
        "声速(km/s)", "测点数",   "检查", "首条检查结果", "检测日期"};
    return heads;
}

std::vector<std::string> summaryRowTexts(const OverviewRow& row, const std::string& source) {
    const std::string file = overviewFileLabel(row.file, source);
    if (!row.error.empty()) {
        return {file, row.error};
    }
    const bool crack = row.line > 0;
    const std::string interval = row.crackDepthLow && row.crackDepthHigh
                                     ? fixed2(row.crackDepthLow) + "~" + fixed2(row.crackDepthHigh)
                                     : std::string(kNoValue);
    return {file,
            row.member,
            crack ? row.name : "无跨缝测线",
            crack ? fixed2(row.crackDepth) : std::string(),
            crack ? interval : std::string(),
            fixed2(row.velocity),
            crack ? std::to_string(row.kept) : std::string(),
            std::to_string(row.findings),
            row.firstFinding,
            row.testDate};
}

} // namespace crackdepth::report
