#include "core/document/model/document_analysis.h"

#include "core/document/model/line_tabs.h"

namespace crackdepth {
namespace {

// The current point of the non-crossing line, or the last paired one while point 0 is current.
std::int32_t wantedPartner(const Selection& selection) {
    return selection.nonCrossingPoint > 0 ? selection.nonCrossingPoint : selection.twoPointPartner;
}

} // namespace

DocumentAnalysis AnalyseDocument(const DocumentData& data, const AnalysisOptions& options) {
    return AnalyseDocument(data, initialSelection(data), options);
}

DocumentAnalysis AnalyseDocument(const DocumentData& data, const Selection& selection,
                                 const AnalysisOptions& options) {
    DocumentAnalysis analysis;
    analysis.method = options.method.value_or(currentMethod(data));
    if (const PointList* line = data.nonCrossingList.get()) {
        const std::int32_t wanted = options.secondPoint.value_or(wantedPartner(selection));
        analysis.secondPoint =
            analysis.method == RegressionMethod::TwoPoint ? twoPointPartner(*line, wanted) : 0;
        analysis.fit =
            FitLine(*line, analysis.method, data.nonCrossingCorrections(), analysis.secondPoint);
    }
    analysis.interceptText = interceptText(analysis.fit);
    analysis.velocityText = velocityText(analysis.fit);

    const std::int32_t tabs = crossingTabCount(data);
    for (std::int32_t tab = 1; tab <= tabs; ++tab) {
        analysis.cracks.push_back(EvaluateTab(data, analysis.fit, tab));
    }
    SelectInAnalysis(analysis, data, selection, options.tables, options.reportTable);
    return analysis;
}

CrackResult EvaluateTab(const DocumentData& data, const std::optional<LineFit>& fit,
                        std::int32_t tab) {
    const LineId id = crossingLineOfTab(data, tab);
    return EvaluateCrack(*data.line(id), fit, crossingTabCorrections(data, tab),
                         reversalOf(*data.header(id)));
}

void SelectInAnalysis(DocumentAnalysis& analysis, const DocumentData& data,
                      const Selection& selection, bool tables, bool reportTable) {
    // The selected tab's line is the current crossing line, whose correction the selected
    // tab's transit times take.
    const auto tabs = static_cast<std::int32_t>(analysis.cracks.size());
    analysis.selected.reset();
    if (selection.tab > 0 && selection.tab <= tabs) {
        analysis.selected = analysis.cracks[static_cast<std::size_t>(selection.tab - 1)];
    }
    if (tables) {
        analysis.screenTable = BuildScreenTable(data, selection, analysis.selected);
        analysis.reportTable =
            reportTable ? BuildReportTable(data, selection, analysis.selected) : PointTable{};
    }
}

std::int32_t secondPointOf(const DocumentData& data, const Selection& selection) {
    const PointList* line = data.nonCrossingList.get();
    return line == nullptr ? 0 : twoPointPartner(*line, wantedPartner(selection));
}

std::vector<std::int32_t> keepFlags(const CrackResult& crack) {
    std::vector<std::int32_t> flags;
    flags.reserve(crack.points.size());
    for (const PointEvaluation& point : crack.points) {
        flags.push_back(point.kept ? 1 : 0);
    }
    return flags;
}

} // namespace crackdepth
