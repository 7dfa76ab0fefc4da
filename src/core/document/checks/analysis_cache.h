// The document's analysis and measurement checks as the views read them, kept current as the
// document changes: computed once per change and shared by every view, so that they all show
// the numbers of the same data whichever paints first. What a change makes again follows
// what it names: a change of the selection alone makes again the selected crack and the
// tables (unless it moved the two-point method's partner); an edit of one crossing line
// evaluates that crack again over the fit as it was; anything else (the non-crossing line,
// the corrections, the tabs, an open) makes everything again. The screen table makes again
// the rows of the points a change names and the rows whose evaluation changed, and the checks
// look again only at the waveforms a change names.
#pragma once

#include "core/analysis/depth_interval.h"
#include "core/analysis/reversal_suggestion.h"
#include "core/document/checks/check_list.h"
#include "core/document/checks/waveform_facts_cache.h"
#include "core/document/model/document.h"
#include "core/document/model/document_analysis.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace crackdepth {

class AnalysisCache final : public DocumentListener {
public:
    // Follows `document` from now on, which must outlive the cache.
    explicit AnalysisCache(Document& document);
    ~AnalysisCache() override;
    AnalysisCache(const AnalysisCache&) = delete;
    AnalysisCache& operator=(const AnalysisCache&) = delete;

    // The analysis of the document as it is now, with the screen table of the selection (the
    // report table is left empty: reports make their own analysis).
    const DocumentAnalysis& current();
    // The findings of the measurement checks for the same data.
    const CheckList& checks();
    // The 95 % interval of each crack's depth (tab order; none where the depth is undefined),
    // from the same waveforms' facts as the checks.
    const std::vector<std::optional<DepthInterval>>& intervals();
    // The phase-reversal point each crack's waveforms suggest (tab order), from the same facts.
    const std::vector<std::optional<ReversalSuggestion>>& reversals();
    // The screen table of current() with the row of the shown crack's suggested reversal point
    // marked (markSuggestedReversal), for the line view; current() alone leaves the mark as it
    // was last set.
    const PointTable& screenTable();

    void documentChanged(const DocumentChange& change) override;

private:
    // Marks what a change of the data reached: point `point` of check line `line` (0 the
    // non-crossing line, k the crack of tab k), the whole line, or everything.
    void changed(std::optional<std::int32_t> line, std::optional<std::int32_t> point);
    // Whether a change since the analysis was made reached check line `line`.
    bool lineChanged(std::size_t line) const;
    // The screen table after the analysis was brought up to date; `before` is the evaluation
    // of the crack selected when the table was last made.
    void updateTable(const std::optional<CrackResult>& before);

    // What the rows of the screen table are made from besides their points and evaluations.
    struct TableBasis {
        std::optional<LineId> shown;
        std::int32_t tab = 0;
        float correctionAll = 0;
        float lineCorrection = 0;
        bool reversalSet = false;
        std::int32_t reversalIndex = 0;
        bool selected = false;
        std::size_t rows = 0;

        bool operator==(const TableBasis&) const = default;
    };
    TableBasis tableBasis() const;

    Document& document_;
    std::uint64_t revision_ = std::numeric_limits<std::uint64_t>::max();
    DocumentAnalysis analysis_;
    bool made_ = false;
    // The partner of point 0 the fit was made with (0 unless the two-point method is chosen).
    std::int32_t secondPoint_ = 0;
    // Since the analysis and its screen table were last made: everything changed, or which
    // points of which check lines did.
    bool allChanged_ = true;
    std::vector<FactsChange> changes_;
    // Since the checks were last found: whether they must be found again, and which
    // waveforms and picks changed (every one, or by check line).
    bool checksStale_ = true;
    bool factsAllChanged_ = true;
    std::vector<FactsChange> factsChanges_;
    // What the screen table was last made for.
    std::optional<TableBasis> tableBasis_;
    CheckList checks_;
    WaveformFactsCache facts_;
    // The intervals as last found, and which of them the data changed since: every one, or
    // those of the cracks (by index) whose lines changed while the fit stood.
    std::vector<std::optional<DepthInterval>> intervals_;
    bool intervalsAllStale_ = true;
    std::vector<std::size_t> staleIntervals_;
    std::vector<std::optional<ReversalSuggestion>> reversals_;
};

} // namespace crackdepth
