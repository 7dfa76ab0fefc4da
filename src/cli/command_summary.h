// `summary PATH... [--recursive] [--pair-raw] --format pdf|xlsx|csv -o OUT`: the overview of
// every crack of the measurements in the paths. The CSV is written here; the PDF and the
// workbook are drawn by the report program, which runs the same command with a writer for them.
#pragma once

#include "cli/cli_args.h"
#include "core/document/batch/structure_overview.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace crackdepth::cli {

// Writes the overview as `format` ("pdf" or "xlsx") to `target`; adds what it wrote to
// `printed` (its pages, say) and returns the English explanation of a failure, none on success.
using SummaryDocumentWriter = std::function<std::optional<std::string>(
    const std::string& format, const std::vector<OverviewFile>& files, const std::string& source,
    const std::string& target, nlohmann::json& printed)>;

// Runs the command; a PDF or workbook is written by `writer`, or without one by the report
// program.
int runSummaryWith(const Words& words, std::ostream& out, std::ostream& err,
                   const SummaryDocumentWriter* writer);

} // namespace crackdepth::cli
