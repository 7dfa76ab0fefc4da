#include "cli/analysis_document.h"

#include "cli/output.h"
#include "core/analysis/crack_evaluation.h"
#include "core/analysis/transit_time.h"
#include "core/common/byte_source.h"
#include "core/common/csv_text.h"
#include "core/data/amplitude.h"
#include "core/data/measurement_file.h"
#include "core/data/result_file.h"
#include "core/document/checks/depth_intervals.h"
#include "core/document/checks/suggested_reversals.h"
#include "core/document/commands/suggested_picks.h"
#include "core/document/model/document.h"
#include "core/document/model/line_loading.h"
#include "core/document/model/line_tabs.h"
#include "core/document/model/merge.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <nlohmann/json.hpp>

namespace crackdepth::cli {
namespace {

using nlohmann::json;

// The crack's members in the order a reader scans them: which line, then its points, then
// the result.
void writeCrack(JsonWriter& out, int number, const PointList& points, const TestParameters& header,
                const CrackResult& result, const std::optional<DepthInterval>& interval) {
    const ReversalPoint reversal = reversalOf(header);
    out.beginObject();
    out.key("line").value(number);
    out.key("name").value(lineNameOf(header));
    if (reversal.set) {
        out.key("reversalIndex").value(reversal.index);
    } else {
        out.key("reversalIndex").null();
    }
    out.key("points").beginArray();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PointEvaluation& evaluation = result.points[i];
        out.beginObject();
        out.key("distance").value(points[i].distance);
        out.key("transitTime").value(evaluation.transitTime);
        out.key("depth").value(evaluation.depth);
        out.key("depthText").value(evaluation.depthText);
        out.key("status").value(statusText(evaluation.status));
        out.key("kept").value(evaluation.kept ? 1 : 0);
        out.key("amplitudeDb").value(amplitudeDb(points[i], header.sampleCount));
        out.endObject();
    }
    out.endArray();
    out.key("crackDepth").value(result.crackDepth);
    out.key("crackDepthText").value(result.crackDepthText);
    out.key("crackDepthInterval");
    if (interval) {
        out.beginObject();
        out.key("low").value(interval->low);
        out.key("high").value(interval->high);
        out.key("level").value(static_cast<float>(interval->level));
        out.endObject();
    } else {
        out.null();
    }
    const CrackDepthSpread spread = spreadOf(result);
    out.key("crackDepthSpread").beginObject();
    out.key("kept").value(static_cast<std::int64_t>(spread.kept));
    out.key("std").value(spread.std);
    out.key("min").value(spread.min);
    out.key("max").value(spread.max);
    out.endObject();
    out.endObject();
}

// The checks of the non-crossing line and of the cracks the filter shows.
std::vector<const MeasurementCheck*> shownChecks(const AnalysedInput& input,
                                                 const CrackFilter& filter) {
    std::vector<const MeasurementCheck*> shown;
    for (const MeasurementCheck& check : *input.checks) {
        const auto crack = static_cast<std::size_t>(check.line);
        if (check.line == 0 || (crack <= input.analysis.cracks.size() &&
                                filter.shows(input.analysis.cracks[crack - 1]))) {
            shown.push_back(&check);
        }
    }
    return shown;
}

std::string fixed(const json& value) {
    return value.is_null() ? std::string(kNoValueText) : formatFixed2(value.get<float>());
}

} // namespace

// The interval of crack k, or none (also when the intervals were not asked for).
static std::optional<DepthInterval> intervalOf(const AnalysedInput& input, std::size_t k) {
    return k < input.intervals.size() ? input.intervals[k] : std::nullopt;
}

bool CrackFilter::shows(const CrackResult& crack) const {
    return !minDepth || (crack.crackDepth && *crack.crackDepth >= *minDepth);
}

void writeAnalysisMembers(JsonWriter& out, const AnalysedInput& input, const CrackFilter& filter) {
    const DocumentData& data = input.data;
    const DocumentAnalysis& analysis = input.analysis;
    const std::optional<LineFit>& fit = analysis.fit;
    out.key("method").value(analysis.method == RegressionMethod::TwoPoint ? "two-point"
                                                                          : "regression");
    out.key("A").value(fit ? std::optional(fit->A) : std::nullopt);
    out.key("B").value(fit ? std::optional(fit->B) : std::nullopt);
    out.key("AText").value(analysis.interceptText);
    out.key("BText").value(analysis.velocityText);

    const PointList& nonCrossing = *data.nonCrossingList;
    out.key("nonCrossing").beginObject();
    out.key("name").value(lineNameOf(data.nonCrossingParameters));
    out.key("points").beginArray();
    for (std::size_t i = 0; i < nonCrossing.size(); ++i) {
        out.beginObject();
        out.key("distance").value(nonCrossing[i].distance);
        out.key("transitTime").value(transitTime(nonCrossing[i], 0, 0).time);
        out.endObject();
    }
    out.endArray();
    out.endObject();

    out.key("cracks").beginArray();
    for (std::size_t k = 0; k < analysis.cracks.size(); ++k) {
        if (!filter.shows(analysis.cracks[k])) {
            continue;
        }
        const LineId id = crossingLineOfTab(data, static_cast<std::int32_t>(k + 1));
        writeCrack(out, static_cast<int>(k + 1), *data.line(id), *data.header(id),
                   analysis.cracks[k], intervalOf(input, k));
    }
    out.endArray();
    if (input.checks) {
        out.key("checks").beginArray();
        for (const MeasurementCheck* check : shownChecks(input, filter)) {
            out.beginObject();
            out.key("line").value(check->line);
            if (check->point) {
                out.key("point").value(*check->point);
            } else {
                out.key("point").null();
            }
            out.key("kind").value(checkKindName(check->kind));
            out.key("message").value(check->message);
            out.endObject();
        }
        out.endArray();
    }
}

void writeAnalysisJson(JsonWriter& out, const AnalysedInput& input, const CrackFilter& filter) {
    out.beginObject();
    writeAnalysisMembers(out, input, filter);
    out.endObject();
}

std::string analysisCsvHeader(bool warnings) {
    return std::string(kCsvByteOrderMark) +
           "file,line,name,method,A,B,crackDepth,crackDepthText,crackDepthLow,crackDepthHigh,kept,"
           "points,error" +
           (warnings ? ",warnings" : "") + "\r\n";
}

// "low,high" of an interval, or two empty cells.
static std::string intervalCells(const std::optional<DepthInterval>& interval) {
    return interval ? csvNumber(interval->low) + ',' + csvNumber(interval->high) : ",";
}

void appendAnalysisCsvRows(std::string& out, const std::string& file, const AnalysedInput& input,
                           const CrackFilter& filter) {
    const DocumentData& data = input.data;
    const DocumentAnalysis& analysis = input.analysis;
    const std::optional<LineFit>& fit = analysis.fit;
    const std::string fitCells =
        std::string(analysis.method == RegressionMethod::TwoPoint ? "two-point" : "regression") +
        ',' + csvNumber(fit ? std::optional(fit->A) : std::nullopt) + ',' +
        csvNumber(fit ? std::optional(fit->B) : std::nullopt);
    for (std::size_t k = 0; k < analysis.cracks.size(); ++k) {
        const CrackResult& crack = analysis.cracks[k];
        if (!filter.shows(crack)) {
            continue;
        }
        const LineId id = crossingLineOfTab(data, static_cast<std::int32_t>(k + 1));
        const auto kept = std::count_if(crack.points.begin(), crack.points.end(),
                                        [](const PointEvaluation& point) { return point.kept; });
        out += csvField(file) + ',' + std::to_string(k + 1) + ',' +
               csvField(lineNameOf(*data.header(id))) + ',' + fitCells + ',' +
               csvNumber(crack.crackDepth) + ',' + csvField(crack.crackDepthText) + ',' +
               intervalCells(intervalOf(input, k)) + ',' + std::to_string(kept) + ',' +
               std::to_string(crack.points.size()) + ',';
        if (input.checks) {
            std::string warnings;
            for (const MeasurementCheck& check : *input.checks) {
                if (check.line == 0 || check.line == static_cast<std::int32_t>(k + 1)) {
                    warnings += (warnings.empty() ? "" : "\n") + check.message;
                }
            }
            out += ',' + csvField(warnings);
        }
        out += "\r\n";
    }
}

void printAnalysisText(std::ostream& out, const AnalysedInput& input, const CrackFilter& filter) {
    // The table reads the document the JSON format prints, so both always agree.
    std::string text;
    {
        JsonWriter writer(text, JsonWriter::Layout::Compact);
        writeAnalysisJson(writer, input, filter);
    }
    const json document = json::parse(text);
    out << "method " << document["method"].get<std::string>() << "   A "
        << document["AText"].get<std::string>() << "   B " << document["BText"].get<std::string>()
        << "\n\nnon-crossing line \"" << document["nonCrossing"]["name"].get<std::string>()
        << "\"\n  " << std::setw(10) << "L(mm)" << std::setw(10) << "T(us)" << '\n';
    for (const auto& point : document["nonCrossing"]["points"]) {
        out << "  " << std::setw(10) << fixed(point["distance"]) << std::setw(10)
            << fixed(point["transitTime"]) << '\n';
    }
    for (const auto& crack : document["cracks"]) {
        out << "\ncrossing line " << crack["line"].dump() << " \""
            << crack["name"].get<std::string>() << "\"";
        if (!crack["reversalIndex"].is_null()) {
            out << ", phase reversal at point " << crack["reversalIndex"].dump();
        }
        out << "\n  " << std::setw(4) << "#" << std::setw(10) << "L(mm)" << std::setw(10) << "T(us)"
            << "  status      " << std::setw(10) << "h(mm)" << std::setw(10) << "dB" << '\n';
        int index = 0;
        for (const auto& point : crack["points"]) {
            const json& db = point["amplitudeDb"];
            out << "  " << std::setw(4) << index++ << std::setw(10) << fixed(point["distance"])
                << std::setw(10) << fixed(point["transitTime"]) << "  "
                << point["status"].get<std::string>() << "  " << std::setw(10)
                << point["depthText"].get<std::string>() << std::setw(10) << fixed(db) << '\n';
        }
        out << "  crack depth " << crack["crackDepthText"].get<std::string>();
        const json& spread = crack["crackDepthSpread"];
        out << "   " << spread["kept"].dump() << " estimates";
        if (!spread["std"].is_null()) {
            out << ", std " << fixed(spread["std"]) << ", min " << fixed(spread["min"]) << ", max "
                << fixed(spread["max"]);
        }
        out << '\n';
        if (const json& interval = crack["crackDepthInterval"]; !interval.is_null()) {
            out << "  "
                << depthIntervalText(crack["crackDepth"].get<float>(),
                                     {interval["low"].get<float>(), interval["high"].get<float>(),
                                      interval["level"].get<double>()})
                << '\n';
        }
    }
    if (document.contains("checks")) {
        out << "\nchecks";
        if (document["checks"].empty()) {
            out << ": none";
        }
        out << '\n';
        for (const auto& check : document["checks"]) {
            out << "  [" << check["kind"].get<std::string>() << "] "
                << check["message"].get<std::string>() << '\n';
        }
    }
}

} // namespace crackdepth::cli
