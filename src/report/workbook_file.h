// A workbook written whole or not at all: the library writes into a temporary file beside the
// target, which is renamed over it only once every sheet is written; a failure or a stop
// leaves what was there and no temporary file.
#pragma once

#include "core/common/atomic_file.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <xlsxwriter.h>

namespace crackdepth::report {

// Adds the sheets to the workbook: the first error of the library, or none when the work was
// stopped (the outcome then says the report was cancelled).
using WorkbookFiller = std::function<std::optional<lxw_error>(lxw_workbook*)>;

WriteOutcome WriteWorkbookFile(const std::filesystem::path& path, const WorkbookFiller& fill);

} // namespace crackdepth::report
