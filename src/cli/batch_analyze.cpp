#include "cli/batch_analyze.h"

#include "cli/analysis_document.h"
#include "cli/output.h"
#include "core/common/ordered_work.h"
#include "core/common/utf.h"

#include <algorithm>
#include <sstream>

namespace crackdepth::cli {
namespace {

// One file's record, already laid out in the output format, so that the workers format in
// parallel and the writer only copies.
struct Outcome {
    std::string text;
    bool refused = false;
};

JsonWriter::Layout layoutOf(BatchFormat format) {
    return format == BatchFormat::JsonLines ? JsonWriter::Layout::Compact
                                            : JsonWriter::Layout::Indented;
}

std::string refusalRecord(const std::string& path, const Refusal& refusal, BatchFormat format) {
    std::string text;
    switch (format) {
    case BatchFormat::JsonLines:
    case BatchFormat::Json: {
        JsonWriter out(text, layoutOf(format));
        out.beginObject();
        out.key("file").value(path);
        out.key("error").value(refusal.message);
        out.key("explanation").value(refusal.explanation);
        out.endObject();
        break;
    }
    case BatchFormat::Csv:
        text = csvField(path) + ",,,,,,,,,,,," +
               csvField(refusal.message.empty() ? refusal.explanation : refusal.message) + "\r\n";
        break;
    case BatchFormat::Text:
        text = "== " + path + '\n';
        if (!refusal.message.empty()) {
            text += refusal.message + '\n';
        }
        text += "error: " + refusal.explanation + "\n\n";
        break;
    }
    return text;
}

std::string analysisRecord(const BatchInput& input, const AnalysedInput& analysed,
                           const BatchOptions& options) {
    const std::string& path = input.path;
    const CrackFilter filter{options.minDepth};
    std::string text;
    switch (options.format) {
    case BatchFormat::JsonLines:
    case BatchFormat::Json: {
        JsonWriter out(text, layoutOf(options.format));
        out.beginObject();
        out.key("file").value(path);
        if (input.crossing) {
            out.key("crossingFiles").beginArray();
            for (const std::string& crossing : *input.crossing) {
                out.value(crossing);
            }
            out.endArray();
        }
        writeAnalysisMembers(out, analysed, filter);
        out.endObject();
        break;
    }
    case BatchFormat::Csv:
        appendAnalysisCsvRows(text, path, analysed, filter);
        break;
    case BatchFormat::Text: {
        std::ostringstream table;
        table << "== " << path << '\n';
        printAnalysisText(table, analysed, filter);
        table << '\n';
        text = table.str();
        break;
    }
    }
    return text;
}

Outcome analyseFile(const BatchInput& input, const BatchOptions& options) {
    AnalysedInput analysed;
    if (const auto refusal = AnalyseBatchInput(input, options.analysis, options.input, analysed)) {
        return {refusalRecord(input.path, *refusal, options.format), true};
    }
    return {analysisRecord(input, analysed, options), false};
}

} // namespace

int runBatch(const std::vector<BatchInput>& inputs, const BatchOptions& options, std::ostream& out,
             std::ostream& err) {
    const std::size_t count = inputs.size();
    // Written in input order as soon as each is ready; each written record is let go. A write
    // that fails ends the batch: no file is analysed for nothing.
    if (options.format == BatchFormat::Csv) {
        out << analysisCsvHeader(options.input.checks);
    } else if (options.format == BatchFormat::Json) {
        out << "[\n";
    }
    bool anyRefused = false;
    makeInOrder<Outcome>(
        count, threadsFor(count, std::max(options.jobs, 1u)),
        [&](std::size_t i) { return analyseFile(inputs[i], options); },
        [&](std::size_t i, Outcome&& outcome) {
            anyRefused = anyRefused || outcome.refused;
            if (options.format == BatchFormat::Json && i > 0) {
                out << ",\n";
            }
            out << outcome.text;
            if (options.format == BatchFormat::JsonLines) {
                out << '\n';
            }
            if (options.progress) {
                err << "\ranalysed " << (i + 1) << " of " << count << " files" << std::flush;
            }
            return true;
        });
    if (options.format == BatchFormat::Json) {
        out << "\n]\n";
    }
    out.flush();
    if (options.progress) {
        err << '\n';
    }
    return anyRefused ? kExitRefused : kExitOk;
}

} // namespace crackdepth::cli
