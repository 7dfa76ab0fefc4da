#include "core/document/checks/analysis_cache.h"

#include "core/document/checks/depth_intervals.h"
#include "core/document/checks/measurement_checks.h"
#include "core/document/checks/reversal_hint.h"
#include "core/document/checks/suggested_reversals.h"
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

// Notes a change of point `point` (none: of every point) of check line `line`.
void note(std::vector<FactsChange>& changes, std::size_t line, std::optional<std::int32_t> point) {
    if (changes.size() <= line) {
        changes.resize(line + 1, FactsChange{false, {}});
    }
    FactsChange& change = changes[line];
    if (point && *point >= 0) {
        change.points.push_back(static_cast<std::size_t>(*point));
    } else {
        change.whole = true;
    }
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
        changed(std::nullopt, std::nullopt);
        return;
    }
    changed(checkLineOf(*change.line), change.point);
}

void AnalysisCache::changed(std::optional<std::int32_t> line, std::optional<std::int32_t> point) {
    checksStale_ = true;
    if (!line) {
        allChanged_ = true;
        factsAllChanged_ = true;
        return;
    }
    note(changes_, static_cast<std::size_t>(*line), point);
    note(factsChanges_, static_cast<std::size_t>(*line), point);
}

bool AnalysisCache::lineChanged(std::size_t line) const {
    return line < changes_.size() && (changes_[line].whole || !changes_[line].points.empty());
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
    const bool remake = !made_ || allChanged_ || lineChanged(0) || partner != secondPoint_ ||
                        method != analysis_.method ||
                        analysis_.cracks.size() != static_cast<std::size_t>(tabs);
    const std::optional<CrackResult> before = std::move(analysis_.selected);
    if (remake) {
        AnalysisOptions withoutTables;
        withoutTables.tables = false;
        PointTable table = std::move(analysis_.screenTable);
        analysis_ = AnalyseDocument(data, selection, withoutTables);
        analysis_.screenTable = std::move(table);
        made_ = true;
        secondPoint_ = partner;
        checksStale_ = true; // the checks read the fit and every crack
        intervalsAllStale_ = true;
    } else {
        // The fit stands: only the cracks whose lines changed are evaluated again.
        for (std::int32_t tab = 1; tab <= tabs; ++tab) {
            if (lineChanged(static_cast<std::size_t>(tab))) {
                analysis_.cracks[static_cast<std::size_t>(tab - 1)] =
                    EvaluateTab(data, analysis_.fit, tab);
                staleIntervals_.push_back(static_cast<std::size_t>(tab - 1));
            }
        }
        SelectInAnalysis(analysis_, data, selection, false);
    }
    updateTable(before);
    revision_ = document_.revision();
    return analysis_;
}

AnalysisCache::TableBasis AnalysisCache::tableBasis() const {
    const DocumentData& data = document_.data();
    const Selection& selection = document_.selection();
    TableBasis basis;
    basis.shown = shownId(data, selection);
    basis.tab = selection.tab;
    basis.correctionAll = data.correctionAll;
    basis.lineCorrection = lineCorrection(data, selection);
    const ReversalPoint reversal = currentReversal(data, selection);
    basis.reversalSet = reversal.set;
    basis.reversalIndex = reversal.index;
    basis.selected = analysis_.selected.has_value();
    basis.rows = basis.shown ? data.line(*basis.shown)->size() : 0;
    return basis;
}

void AnalysisCache::updateTable(const std::optional<CrackResult>& before) {
    const DocumentData& data = document_.data();
    const Selection& selection = document_.selection();
    const TableBasis basis = tableBasis();
    const std::optional<CrackResult>& after = analysis_.selected;
    bool whole = allChanged_ || tableBasis_ != basis || !basis.shown;
    std::vector<std::size_t> rows;
    if (!whole) {
        const auto line = static_cast<std::size_t>(checkLineOf(*basis.shown));
        if (line < changes_.size()) {
            whole = changes_[line].whole;
            rows = changes_[line].points;
        }
    }
    if (!whole && after) {
        // Rows whose evaluation changed: a re-pick can move the statuses of its whole crack.
        if (!before || before->depthRule != after->depthRule ||
            before->points.size() != after->points.size()) {
            whole = true;
        } else {
            for (std::size_t i = 0; i < after->points.size(); ++i) {
                if (!(before->points[i] == after->points[i])) {
                    rows.push_back(i);
                }
            }
        }
    }
    if (whole) {
        analysis_.screenTable = BuildScreenTable(data, selection, after);
    } else {
        UpdateScreenTable(analysis_.screenTable, data, selection, after, rows);
    }
    tableBasis_ = basis;
    allChanged_ = false;
    changes_.clear();
}

const CheckList& AnalysisCache::checks() {
    const DocumentAnalysis& analysis = current();
    if (checksStale_) {
        const DocumentData& data = document_.data();
        const std::size_t lines = analysis.cracks.size() + 1;
        std::vector<FactsChange> changes;
        if (!factsAllChanged_) {
            changes = factsChanges_;
            changes.resize(lines, FactsChange{false, {}});
        }
        const WaveformFactsTable facts = facts_.factsOf(data, lines, changes);
        checks_ = {CheckMeasurement(data, analysis, facts)};
        reversals_ = suggestedReversals(data, facts);
        // An interval costs a few milliseconds: only those of the cracks a change reached
        // are found again.
        if (intervalsAllStale_ || intervals_.size() != analysis.cracks.size()) {
            intervals_ = CrackDepthIntervals(data, analysis, facts);
        } else {
            for (const std::size_t k : staleIntervals_) {
                intervals_[k] = CrackDepthIntervalOfTab(data, analysis, facts,
                                                        static_cast<std::int32_t>(k + 1));
            }
        }
        intervalsAllStale_ = false;
        staleIntervals_.clear();
        checksStale_ = false;
        factsAllChanged_ = false;
        factsChanges_.clear();
    }
    return checks_;
}

const std::vector<std::optional<ReversalSuggestion>>& AnalysisCache::reversals() {
    checks();
    return reversals_;
}

const PointTable& AnalysisCache::screenTable() {
    const std::vector<std::optional<ReversalSuggestion>>& suggestions = reversals();
    markSuggestedReversal(analysis_.screenTable,
                          shownCrackReversal(document_.data(), document_.selection(), suggestions));
    return analysis_.screenTable;
}

const std::vector<std::optional<DepthInterval>>& AnalysisCache::intervals() {
    checks();
    return intervals_;
}

} // namespace crackdepth
