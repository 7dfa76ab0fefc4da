// What `analyze` reports of one input: the analysis as one JSON document or CSV rows. Shared by the
// single-file and the batch analysis.
#pragma once

#include "cli/json_writer.h"
#include "core/common/csv_text.h"
#include "core/document/batch/input_analysis.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace crackdepth::cli {

// The cracks an analysis reports: all of them, or only those at least `minDepth` deep.
struct CrackFilter {
    std::optional<float> minDepth; // mm

    bool shows(const CrackResult& crack) const;
};

// The members of the analysis document, written into the open object of `out`: the checks of
// the non-crossing line and of the cracks shown, when there are checks.
void writeAnalysisMembers(JsonWriter& out, const AnalysedInput& input,
                          const CrackFilter& filter = {});

// The whole analysis document, laid out as `printJson` lays out a document.
void writeAnalysisJson(JsonWriter& out, const AnalysedInput& input, const CrackFilter& filter = {});

// The CSV header row, with the warnings column when there are checks.
std::string analysisCsvHeader(bool warnings);

// One CSV row per crack shown: file, line, name, method, A, B, crack depth and its text, kept
// and total points, an empty refusal cell and, with checks, the messages of the checks of the
// non-crossing line and of the crack; each row ends with CR LF.
void appendAnalysisCsvRows(std::string& out, const std::string& file, const AnalysedInput& input,
                           const CrackFilter& filter);

// The analysis document as a readable table (--format text).
void printAnalysisText(std::ostream& out, const AnalysedInput& input,
                       const CrackFilter& filter = {});

} // namespace crackdepth::cli
