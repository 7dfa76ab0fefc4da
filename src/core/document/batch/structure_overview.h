// A structure's overview: every crack of many measurements in one table, one row per crack,
// read on several threads in a stable order. The command-line summary and the window's
// overview read the same rows with the same code.
#pragma once

#include "core/data/project_info.h"
#include "core/document/batch/batch_inputs.h"
#include "core/document/batch/input_analysis.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace crackdepth {

// One crack of a measurement; a measurement without a crack, or one that could not be read,
// has one row of its own (line 0), so that no file of a folder is missing from the overview.
struct OverviewRow {
    std::string file;                    // the path as listed
    std::string member;                  // "构件名称" of the project information
    std::int32_t line = 0;               // the crack (its tab, 1 …); 0 for a file's own row
    std::string name;                    // the line's name
    std::optional<float> crackDepth;     // mm
    std::optional<float> crackDepthLow;  // the 95 % interval, mm
    std::optional<float> crackDepthHigh; //
    std::optional<float> velocity;       // B, km/s
    std::int32_t kept = 0;               // the estimates the crack depth averages
    std::int32_t findings = 0;           // findings of the measurement checks
    std::string firstFinding;
    std::string testDate;
    std::string error; // why the file was refused; empty for a file that was read

    bool operator==(const OverviewRow&) const = default;
};

// One measurement's rows and the project information they came with.
struct OverviewFile {
    std::string path;
    ProjectInfo project; // empty for a refused file
    std::vector<OverviewRow> rows;
    std::vector<MeasurementCheck> checks; // every finding of the measurement checks

    bool refused() const { return rows.size() == 1 && !rows.front().error.empty(); }
};

// A file as the overview of `folder` shows it: below the folder, or as listed when it is not.
std::string overviewFileLabel(const std::string& file, const std::string& folder);

// The analysis the overview makes of each measurement: the stored picks and reversal points,
// the stored fit, with the checks and the intervals.
InputOptions overviewInputOptions();

// The rows of one analysed measurement, and of one that was refused.
OverviewFile overviewFileOf(const std::string& path, const AnalysedInput& input);
OverviewFile refusedOverviewFile(const std::string& path, const Refusal& refusal);

// Reads and analyses one measurement of a folder.
OverviewFile ReadOverviewFile(const BatchInput& input);

// Reads the measurements on `threads` threads (0: one per processor) and hands each file to
// `take` in input order; `take` returning false stops the reading (files under way are
// dropped). Only the files read ahead of the one awaited are held, so the memory needed
// beyond what `take` keeps does not grow with the number of files. False when stopped.
bool ReadStructureOverview(const std::vector<BatchInput>& inputs, unsigned threads,
                           const std::function<bool(std::size_t, OverviewFile&&)>& take);

} // namespace crackdepth
