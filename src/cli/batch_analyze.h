// `analyze PATH...`: many result files in one call, on several threads, written in the order
// of the input as JSON lines, CSV rows (one per crack), one JSON array or text; a refused file
// gives its own record and the run goes on.
#pragma once

#include "cli/analysis_document.h"
#include "core/document/batch/batch_inputs.h"
#include "core/document/model/document_analysis.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace crackdepth::cli {

enum class BatchFormat { JsonLines, Csv, Json, Text };

struct BatchOptions {
    AnalysisOptions analysis;
    InputOptions input;            // with the checks, CSV rows get a column "warnings"
    std::optional<float> minDepth; // only cracks at least this deep, mm
    unsigned jobs = 1;
    BatchFormat format = BatchFormat::JsonLines;
    bool progress = false; // a progress line on stderr
};

// Exit status 1 when any file was refused, else 0.
int runBatch(const std::vector<BatchInput>& inputs, const BatchOptions& options, std::ostream& out,
             std::ostream& err);

} // namespace crackdepth::cli
