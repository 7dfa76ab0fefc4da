#include "core/document/checks/analysis_cache.h"

#include "core/document/checks/measurement_checks.h"
#include "core/document/model/line_tabs.h"

namespace crackdepth {
namespace {

// The check line of a line of the document: 0 the non-crossing line, k the crack of tab k.
std::int32_t checkLineOf(LineId line) {
    switch (line.kind) {
    case LineKind::NonCrossing:
        return 0;
    case LineKind::Crossing:
        return static_cast<std::int32_t>(line.entry) + 1;
    case LineKind::RawCrossing:
        return 1;
    }
    return 0;
}

void mark(std::vector<bool>& lines, std::int32_t line) {
    const auto at = static_cast<std::size_t>(line);
    if (lines.size() <= at) {
        lines.resize(at + 1, false);
    }
    lines[at] = true;
}

bool marked(const std::vector<bool>& lines, std::size_t line) {
    return line < lines.size() && lines[line];
}

} // namespace

AnalysisCache::AnalysisCache(Document& document) : document_(document) {
    document_.addListener(this);
}

AnalysisCache::~AnalysisCache() {
    document_.removeListener(this);
}

void AnalysisCache::documentChanged(const DocumentChange& change) {
    if (!change.has(DocumentChange::Data)) {
        return; // a selection, a title or the history: the measurement is as it was
    }
    // A change that names no line, or changes the tabs, may have reached any line.
    if (change.has(DocumentChange::Tabs) || !change.line) {
        changedLine(std::nullopt);
        return;
    }
    changedLine(checkLineOf(*change.line));
}

void AnalysisCache::changedLine(std::optional<std::int32_t> line) {
    if (line) {
        mark(changedLines_, *line);
        mark(checksChangedLines_, *line);
    } else {
        allChanged_ = true;
        checksAllChanged_ = true;
    }
    checksStale_ = true;
}

const DocumentAnalysis& AnalysisCache::current() {
    if (revision_ == document_.revision()) {
        return analysis_;
    }
    const DocumentData& data = document_.data();
    const Selection& selection = document_.selection();
    const RegressionMethod method = currentMethod(data);
    const std::int32_t partner =
        method == RegressionMethod::TwoPoint ? secondPointOf(data, selection) : 0;
    const std::int32_t tabs = crossingTabCount(data);
    const bool remake = !made_ || allChanged_ || marked(changedLines_, 0) ||
                        partner != secondPoint_ || method != analysis_.method ||
                        analysis_.cracks.size() != static_cast<std::size_t>(tabs);
    if (remake) {
        AnalysisOptions screenOnly;
        screenOnly.reportTable = false;
        analysis_ = AnalyseDocument(data, selection, screenOnly);
        made_ = true;
        secondPoint_ = partner;
        checksStale_ = true; // the checks read the fit and every crack
    } else {
        // The fit stands: only the cracks whose lines changed are evaluated again.
        for (std::int32_t tab = 1; tab <= tabs; ++tab) {
            if (marked(changedLines_, static_cast<std::size_t>(tab))) {
                analysis_.cracks[static_cast<std::size_t>(tab - 1)] =
                    EvaluateTab(data, analysis_.fit, tab);
            }
        }
        SelectInAnalysis(analysis_, data, selection, true, false);
    }
    allChanged_ = false;
    changedLines_.clear();
    revision_ = document_.revision();
    return analysis_;
}

const CheckList& AnalysisCache::checks() {
    const DocumentAnalysis& analysis = current();
    if (checksStale_) {
        const DocumentData& data = document_.data();
        const std::size_t lines = analysis.cracks.size() + 1;
        std::vector<bool> unchanged(lines, !checksAllChanged_);
        for (std::size_t l = 0; l < lines; ++l) {
            if (marked(checksChangedLines_, l)) {
                unchanged[l] = false;
            }
        }
        checks_ = {CheckMeasurement(data, analysis, facts_.factsOf(data, lines, unchanged))};
        checksStale_ = false;
        checksAllChanged_ = false;
        checksChangedLines_.clear();
    }
    return checks_;
}

} // namespace crackdepth
