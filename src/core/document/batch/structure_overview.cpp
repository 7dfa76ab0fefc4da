#include "core/document/batch/structure_overview.h"

#include "core/common/ordered_work.h"
#include "core/document/model/line_tabs.h"

namespace crackdepth {
namespace {

// The test date of the project information, or the instrument's date of the non-crossing line
// where the information holds none (raw files carry no project information).
std::string testDateOf(const DocumentData& data) {
    const std::string& recorded = data.projectInfo.texts[kTestDate];
    return recorded.empty() ? data.nonCrossingParameters.testDate : recorded;
}

// The findings of crack `line` (1 …), or of a measurement without cracks (0): those of its own
// line and those of the non-crossing line, which every crack's depth rests on.
void addFindings(OverviewRow& row, const AnalysedInput& input) {
    if (!input.checks) {
        return;
    }
    for (const MeasurementCheck& check : *input.checks) {
        if (check.line == 0 || check.line == row.line) {
            if (row.findings++ == 0) {
                row.firstFinding = check.message;
            }
        }
    }
}

} // namespace

std::string overviewFileLabel(const std::string& file, const std::string& folder) {
    std::string root = folder;
    while (root.size() > 1 && (root.back() == '/' || root.back() == '\\')) {
        root.pop_back();
    }
    if (!root.empty() && file.size() > root.size() + 1 && file.compare(0, root.size(), root) == 0 &&
        (file[root.size()] == '/' || file[root.size()] == '\\')) {
        return file.substr(root.size() + 1);
    }
    return file;
}

InputOptions overviewInputOptions() {
    InputOptions options;
    options.checks = true;
    options.intervals = true;
    return options;
}

OverviewFile overviewFileOf(const std::string& path, const AnalysedInput& input) {
    const DocumentData& data = input.data;
    const DocumentAnalysis& analysis = input.analysis;
    OverviewFile file{
        path, data.projectInfo, {}, input.checks.value_or(std::vector<MeasurementCheck>{})};
    OverviewRow common;
    common.file = path;
    common.member = data.projectInfo.texts[kComponentName];
    common.testDate = testDateOf(data);
    if (analysis.fit) {
        common.velocity = analysis.fit->B;
    }
    for (std::size_t k = 0; k < analysis.cracks.size(); ++k) {
        const CrackResult& crack = analysis.cracks[k];
        OverviewRow row = common;
        row.line = static_cast<std::int32_t>(k + 1);
        row.name = lineNameOf(*data.header(crossingLineOfTab(data, row.line)));
        row.crackDepth = crack.crackDepth;
        if (k < input.intervals.size() && input.intervals[k]) {
            row.crackDepthLow = input.intervals[k]->low;
            row.crackDepthHigh = input.intervals[k]->high;
        }
        row.kept = static_cast<std::int32_t>(crack.depthEstimates.size());
        addFindings(row, input);
        file.rows.push_back(std::move(row));
    }
    if (file.rows.empty()) {
        common.name = lineNameOf(data.nonCrossingParameters);
        addFindings(common, input);
        file.rows.push_back(std::move(common));
    }
    return file;
}

OverviewFile refusedOverviewFile(const std::string& path, const Refusal& refusal) {
    OverviewRow row;
    row.file = path;
    row.error = refusal.message.empty() ? refusal.explanation
                                        : refusal.message + " (" + refusal.explanation + ")";
    return {path, {}, {std::move(row)}, {}};
}

OverviewFile ReadOverviewFile(const BatchInput& input) {
    AnalysedInput analysed;
    if (const auto refusal = AnalyseBatchInput(input, {}, overviewInputOptions(), analysed)) {
        return refusedOverviewFile(input.path, *refusal);
    }
    return overviewFileOf(input.path, analysed);
}

bool ReadStructureOverview(const std::vector<BatchInput>& inputs, unsigned threads,
                           const std::function<bool(std::size_t, OverviewFile&&)>& take) {
    return makeInOrder<OverviewFile>(
        inputs.size(), threadsFor(inputs.size(), threads),
        [&](std::size_t k) { return ReadOverviewFile(inputs[k]); }, take);
}

} // namespace crackdepth
