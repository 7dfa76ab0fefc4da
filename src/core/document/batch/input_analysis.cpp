#include "core/document/batch/input_analysis.h"

#include "core/common/byte_source.h"
#include "core/data/measurement_file.h"
#include "core/data/result_file.h"
#include "core/document/checks/depth_intervals.h"
#include "core/document/checks/suggested_reversals.h"
#include "core/document/commands/suggested_picks.h"
#include "core/document/model/document.h"
#include "core/document/model/line_loading.h"
#include "core/document/model/line_tabs.h"

namespace crackdepth {

// The files as the desktop program holds them after opening them in the same order; the
// refusal (the program's message and an English explanation) when it would not.
static std::optional<Refusal> openFiles(const std::vector<std::string>& paths, DocumentData& data) {
    // The analysis needs no waveform but each point's amplitude sample; what looks at the
    // waveforms takes them in a pass of its own (takeWaveforms).
    const SampleDetail detail = SampleDetail::AmplitudeOnly;
    OpenFailure failure;
    const std::string& first = paths[0];
    MeasurementFile file;
    if (!openMeasurementFile(first, file, failure, detail)) {
        return Refusal{failure.message, first + ": " + failure.explanation};
    }
    if (file.kind == FileKind::CrossingRaw) {
        return Refusal{kNeedNonCrossingMessage,
                       first + ": a crossing raw file needs the non-crossing file before it"};
    }
    if (file.kind == FileKind::Result) {
        LoadResultLines(data, {std::move(file.lines), std::move(file.projectBlock)}, first);
        return std::nullopt;
    }
    LoadNonCrossingLine(data, std::move(file.lines[0]), first);
    if (paths.size() < 2) {
        return std::nullopt;
    }
    const std::string& second = paths[1];
    MeasurementFile crossing;
    if (!openMeasurementFile(second, crossing, failure, detail)) {
        return Refusal{failure.message, second + ": " + failure.explanation};
    }
    if (crossing.kind != FileKind::CrossingRaw) {
        return Refusal{kUnrecognisedFileMessage, second + ": not a crossing raw file"};
    }
    LineData& line = crossing.lines[0];
    if (!sameLineGeometry(data.nonCrossingParameters, *data.nonCrossingList, line.header,
                          line.points)) {
        return Refusal{kParameterMismatchMessage,
                       second + ": its test parameters differ from the non-crossing file's"};
    }
    LoadRawCrossingLine(data, std::move(line), second, 0);
    return std::nullopt;
}

// The waveforms of `source` (`blocks` lines, the first of them check line `firstLine`), one
// point at a time: the suggested picks taken when asked for, and the facts the checks need.
static std::optional<Refusal> takeWaveforms(ByteSource& source, std::size_t blocks,
                                            std::int32_t firstLine, const std::string& path,
                                            const InputOptions& options, AnalysedInput& input) {
    DocumentData& data = input.data;
    std::vector<PointList*> lines;
    for (std::size_t k = 0; k < blocks; ++k) {
        const auto line = firstLine + static_cast<std::int32_t>(k);
        lines.push_back(checkedLine(data, line));
        if (input.facts.size() <= static_cast<std::size_t>(line)) {
            input.facts.resize(static_cast<std::size_t>(line) + 1);
        }
        input.facts[static_cast<std::size_t>(line)].resize(lines.back() ? lines.back()->size() : 0);
    }
    const BlockResult status = VisitWaveforms(
        source, blocks, [&](std::size_t line, std::size_t index, std::span<const Sample> samples) {
            PointList* list = lines[line];
            if (list == nullptr || index >= list->size()) {
                return;
            }
            MeasuringPoint& point = (*list)[index];
            // One search per waveform serves both the pick taken over and the checks.
            const auto suggestion = SuggestOnset(samples);
            if (options.suggestedPicks && suggestion) {
                takeSuggestion(point, *suggestion);
            }
            if (options.needsFacts()) {
                input.facts[static_cast<std::size_t>(firstLine) + line][index] =
                    WaveformFacts{suggestion, clippedNearArrival(samples, point.arrivalIndex)};
            }
        });
    if (!status.ok()) {
        return Refusal{kUnrecognisedFileMessage,
                       path + ": the waveforms could not be read again: " + status.reason};
    }
    return std::nullopt;
}

static std::optional<Refusal> takeWaveformsOf(const std::string& path, std::size_t blocks,
                                              std::int32_t firstLine, const InputOptions& options,
                                              AnalysedInput& input) {
    FileSource source(path);
    return takeWaveforms(source, blocks, firstLine, path, options, input);
}

std::optional<Refusal> openInput(const std::vector<std::string>& paths, const InputOptions& options,
                                 AnalysedInput& input) {
    if (auto refusal = openFiles(paths, input.data)) {
        return refusal;
    }
    if (!options.needsWaveforms()) {
        return std::nullopt;
    }
    if (paths.size() == 1) { // a result or non-crossing raw file: its lines are the check lines
        return takeWaveformsOf(paths[0], input.data.crossingLists.size() + 1, 0, options, input);
    }
    if (auto refusal = takeWaveformsOf(paths[0], 1, 0, options, input)) {
        return refusal;
    }
    return takeWaveformsOf(paths[1], 1, 1, options, input);
}

std::optional<Refusal> openMergedInput(const std::string& nonCrossing,
                                       const std::vector<std::string>& crossing,
                                       const InputOptions& options, AnalysedInput& input) {
    ScriptedPrompts prompts;
    MergeSession session(prompts);
    if (auto refusal = addMergeSources(session, prompts, nonCrossing, crossing)) {
        return refusal;
    }
    std::vector<std::uint8_t> bytes;
    if (!session.mergedBytes({}, bytes)) {
        return Refusal{joinedMessages(prompts), nonCrossing + ": a raw file changed while read"};
    }
    MemorySource source(bytes);
    ResultFileContents contents;
    if (ReadResultFile(source, contents, SampleDetail::AmplitudeOnly) != BlockStatus::Ok) {
        return Refusal{kUnrecognisedFileMessage,
                       nonCrossing + ": the merged lines do not read back"};
    }
    const std::size_t blocks = contents.lines.size();
    LoadResultLines(input.data, {std::move(contents.lines), std::move(contents.projectBlock)},
                    nonCrossing);
    if (!options.needsWaveforms()) {
        return std::nullopt;
    }
    return takeWaveforms(source, blocks, 0, nonCrossing, options, input);
}

// Replaces each crossing line's stored reversal point with the one the waveforms suggest, or
// with none, as the analysis was asked to.
static void chooseReversals(DocumentData& data, const WaveformFactsTable& facts,
                            ReversalSource source) {
    if (source == ReversalSource::Stored) {
        return;
    }
    const std::vector<std::optional<ReversalSuggestion>> suggested =
        source == ReversalSource::Suggested ? suggestedReversals(data, facts)
                                            : std::vector<std::optional<ReversalSuggestion>>{};
    const std::int32_t tabs = crossingTabCount(data);
    for (std::int32_t tab = 1; tab <= tabs; ++tab) {
        TestParameters& header = *data.header(crossingLineOfTab(data, tab));
        const auto k = static_cast<std::size_t>(tab - 1);
        if (k < suggested.size() && suggested[k]) {
            header.lineFlag = 1;
            header.reversalIndex = suggested[k]->index;
        } else {
            header.lineFlag = 0;
        }
    }
}

void analyseInput(AnalysedInput& input, const AnalysisOptions& analysis,
                  const InputOptions& options) {
    chooseReversals(input.data, input.facts, options.reversal);
    AnalysisOptions withoutTables = analysis;
    withoutTables.tables = false;
    input.analysis = AnalyseDocument(input.data, withoutTables);
    if (options.checks) {
        input.checks = CheckMeasurement(input.data, input.analysis, input.facts);
    }
    if (options.intervals) {
        input.intervals = CrackDepthIntervals(input.data, input.analysis, input.facts);
    }
}

std::optional<Refusal> AnalyseBatchInput(const BatchInput& input, const AnalysisOptions& analysis,
                                         const InputOptions& options, AnalysedInput& analysed) {
    const std::string& path = input.path;
    if (!input.unreadable.empty()) {
        return Refusal{"", path + ": " + input.unreadable};
    }
    try {
        const bool merged = input.crossing && !input.crossing->empty();
        if (auto refusal = merged ? openMergedInput(path, *input.crossing, options, analysed)
                                  : openInput({path}, options, analysed)) {
            return refusal;
        }
        const auto points = analysed.data.nonCrossingList->size();
        if (analysis.secondPoint && *analysis.secondPoint >= static_cast<std::int32_t>(points)) {
            return Refusal{"", path + ": --second-point " + std::to_string(*analysis.secondPoint) +
                                   " does not exist: the non-crossing line has " +
                                   std::to_string(points) + " points"};
        }
        analyseInput(analysed, analysis, options);
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return Refusal{"", path + ": out of memory"};
    }
}

std::string joinedMessages(const ScriptedPrompts& prompts) {
    std::string text;
    for (const std::string& message : prompts.messages()) {
        text += (text.empty() ? "" : "\n") + message;
    }
    return text;
}

std::optional<Refusal> addMergeSources(MergeSession& session, const ScriptedPrompts& prompts,
                                       const std::string& nonCrossing,
                                       const std::vector<std::string>& crossing) {
    session.addNonCrossingFiles({nonCrossing});
    if (session.nonCrossingPath().empty()) {
        return Refusal{joinedMessages(prompts),
                       nonCrossing + ": not a usable non-crossing raw file"};
    }
    session.addCrossingFiles(crossing);
    if (session.rows().size() != crossing.size()) {
        return Refusal{joinedMessages(prompts),
                       crossing[session.rows().size()] +
                           ": not a crossing raw file of the same test parameters, or one given "
                           "twice"};
    }
    return std::nullopt;
}

} // namespace crackdepth
