// One measurement read and analysed without a window, as the desktop program would open it:
// a result file, a non-crossing raw file with or without a crossing raw file, or a
// non-crossing raw file merged with its crossing raw files. Shared by the command-line
// analysis, the summary of a folder and the window's overview of a structure.
#pragma once

#include "core/analysis/depth_interval.h"
#include "core/document/batch/batch_inputs.h"
#include "core/document/checks/measurement_checks.h"
#include "core/document/model/document_analysis.h"
#include "core/document/model/document_data.h"
#include "core/document/model/merge.h"
#include "core/document/model/scripted_prompts.h"

#include <optional>
#include <string>
#include <vector>

namespace crackdepth {

// Why an input was refused: the program's own message (may be empty) and an English
// explanation naming the file.
struct Refusal {
    std::string message;
    std::string explanation;
};

// The phase-reversal points an analysis uses: those stored with the lines, those the
// waveforms suggest, or none.
enum class ReversalSource { Stored, Suggested, None };

// What an analysis asks of its input besides the files. The suggestions and the checks look
// at every waveform, one at a time in a second pass over the file, so that a large file is
// never held whole.
struct InputOptions {
    bool suggestedPicks = false; // the suggested first arrivals in place of the stored picks
    bool checks = false;         // the measurement checks
    // The crack depths' intervals, which take the waveforms' suggestions as evidence on the
    // picks: an analysis that leaves out the checks still gives the same interval.
    bool intervals = true;
    ReversalSource reversal = ReversalSource::Stored;

    bool needsFacts() const { return checks || intervals || reversal == ReversalSource::Suggested; }
    bool needsWaveforms() const { return suggestedPicks || needsFacts(); }
};

// One input as analysed: the files as the desktop program holds them, the analysis and, when
// asked for, the measurement checks.
struct AnalysedInput {
    DocumentData data;
    WaveformFactsTable facts; // what the checks and the intervals need of the waveforms
    DocumentAnalysis analysis;
    std::optional<std::vector<MeasurementCheck>> checks;
    // By crack, in tab order, when asked for; empty otherwise.
    std::vector<std::optional<DepthInterval>> intervals;
};

// A result file on its own, or a non-crossing raw file and optionally a crossing raw file.
std::optional<Refusal> openInput(const std::vector<std::string>& paths, const InputOptions& options,
                                 AnalysedInput& input);

// A non-crossing raw file and its crossing raw files as the result file a merge would write
// of them (without the saved project information, which the analysis does not show).
std::optional<Refusal> openMergedInput(const std::string& nonCrossing,
                                       const std::vector<std::string>& crossing,
                                       const InputOptions& options, AnalysedInput& input);

// The analysis of the opened input, with the checks and intervals when they are asked for.
void analyseInput(AnalysedInput& input, const AnalysisOptions& analysis,
                  const InputOptions& options);

// Opens and analyses one measurement of a batch (merged first where it is a non-crossing raw
// file paired with crossing raw files); the refusal when it cannot be read, also for a
// two-point partner the non-crossing line does not have and for a file too large for memory.
std::optional<Refusal> AnalyseBatchInput(const BatchInput& input, const AnalysisOptions& analysis,
                                         const InputOptions& options, AnalysedInput& analysed);

// The program's messages so far, one per line.
std::string joinedMessages(const ScriptedPrompts& prompts);

// Adds the non-crossing file and then the crossing files to a merge with the merge dialog's
// checks; the refusal of the first that the session does not take.
std::optional<Refusal> addMergeSources(MergeSession& session, const ScriptedPrompts& prompts,
                                       const std::string& nonCrossing,
                                       const std::vector<std::string>& crossing);

} // namespace crackdepth
