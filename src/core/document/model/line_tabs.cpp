#include "core/document/model/line_tabs.h"

#include "core/common/utf.h"

namespace crackdepth {
std::string lineNameOf(const TestParameters& header) {
    return withoutLastUnits(header.note, 4);
}

std::int32_t crossingTabCount(const DocumentData& data) {
    if (!data.crossingLists.empty()) {
        return static_cast<std::int32_t>(data.crossingLists.size());
    }
    return data.rawCrossingList ? 1 : 0;
}

LineId crossingLineOfTab(const DocumentData& data, std::int32_t tab) {
    if (data.crossingLists.empty()) {
        return {LineKind::RawCrossing, 0};
    }
    return {LineKind::Crossing, static_cast<std::size_t>(tab - 1)};
}

TimeCorrections crossingTabCorrections(const DocumentData& data, std::int32_t tab) {
    const auto entry = static_cast<std::size_t>(tab - 1);
    const bool own = !data.crossingLists.empty() && entry < data.crossingCorrections.size();
    return {data.correctionAll, own ? data.crossingCorrections[entry] : 0.0f};
}

std::vector<std::string> tabLabels(const DocumentData& data) {
    std::vector<std::string> labels;
    if (!data.nonCrossingList) {
        return labels;
    }
    labels.push_back(lineNameOf(data.nonCrossingParameters));
    if (!data.crossingLists.empty()) {
        for (const TestParameters& header : data.crossingParameters) {
            labels.push_back(lineNameOf(header));
        }
    } else if (data.rawCrossingList) {
        labels.push_back(lineNameOf(data.rawCrossingParameters));
    }
    return labels;
}

const PointList* selectedLine(const DocumentData& data, const Selection& selection) {
    return selection.tab == 0 ? data.nonCrossingList.get() : currentCrossingList(data, selection);
}

ReversalPoint reversalOf(const TestParameters& header) {
    return {header.reversalSet() != 0, header.reversalIndex};
}

ReversalPoint currentReversal(const DocumentData& data, const Selection& selection) {
    if (selection.tab == 0 || currentCrossingList(data, selection) == nullptr) {
        return {};
    }
    return reversalOf(currentCrossingParameters(data, selection));
}

RegressionMethod storedMethod(const TestParameters& nonCrossingHeader) {
    return nonCrossingHeader.analysisMethod() != 0 ? RegressionMethod::TwoPoint
                                                   : RegressionMethod::Regression;
}

RegressionMethod currentMethod(const DocumentData& data) {
    return storedMethod(data.nonCrossingParameters);
}

} // namespace crackdepth
