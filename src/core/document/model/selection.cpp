#include "core/document/model/selection.h"

#include <algorithm>

namespace crackdepth {
namespace {

const TestParameters kNoHeader{};

} // namespace

std::int32_t Selection::point(LineId line) const {
    switch (line.kind) {
    case LineKind::NonCrossing:
        return nonCrossingPoint;
    case LineKind::RawCrossing:
        return rawCrossingPoint;
    case LineKind::Crossing:
        return line.entry < crossingPoints.size() ? crossingPoints[line.entry] : 0;
    }
    return 0;
}

void Selection::setPoint(LineId line, std::int32_t index) {
    switch (line.kind) {
    case LineKind::NonCrossing:
        nonCrossingPoint = index;
        if (index > 0) {
            twoPointPartner = index;
        }
        return;
    case LineKind::RawCrossing:
        rawCrossingPoint = index;
        return;
    case LineKind::Crossing:
        if (line.entry >= crossingPoints.size()) {
            crossingPoints.resize(line.entry + 1, 0);
        }
        crossingPoints[line.entry] = index;
        return;
    }
}

void Selection::eraseCrossing(std::size_t entry) {
    if (entry < crossingPoints.size()) {
        crossingPoints.erase(crossingPoints.begin() + static_cast<std::ptrdiff_t>(entry));
    }
}

void Selection::insertCrossing(std::size_t entry, std::int32_t point) {
    if (crossingPoints.size() < entry) {
        crossingPoints.resize(entry, 0);
    }
    crossingPoints.insert(crossingPoints.begin() + static_cast<std::ptrdiff_t>(entry), point);
}

Selection initialSelection(const DocumentData& data) {
    Selection selection;
    selection.shown = data.nonCrossingList ? ShownLine::NonCrossing : ShownLine::None;
    return selection;
}

std::optional<LineId> currentCrossingId(const DocumentData& data, const Selection& selection) {
    if (!data.crossingLists.empty()) {
        return LineId{LineKind::Crossing,
                      std::min(selection.crossingEntry, data.crossingLists.size() - 1)};
    }
    if (data.rawCrossingList) {
        return LineId{LineKind::RawCrossing, 0};
    }
    return std::nullopt;
}

const PointList* currentCrossingList(const DocumentData& data, const Selection& selection) {
    const auto id = currentCrossingId(data, selection);
    return id ? data.line(*id) : nullptr;
}

const TestParameters& currentCrossingParameters(const DocumentData& data,
                                                const Selection& selection) {
    const auto id = currentCrossingId(data, selection);
    return id ? *data.header(*id) : kNoHeader;
}

std::optional<LineId> shownId(const DocumentData& data, const Selection& selection) {
    switch (selection.shown) {
    case ShownLine::None:
        return std::nullopt;
    case ShownLine::NonCrossing:
        return data.nonCrossingList ? std::optional<LineId>(kNonCrossingLine) : std::nullopt;
    case ShownLine::Crossing:
        return currentCrossingId(data, selection);
    }
    return std::nullopt;
}

const PointList* shownList(const DocumentData& data, const Selection& selection) {
    const auto id = shownId(data, selection);
    return id ? data.line(*id) : nullptr;
}

const TestParameters& shownParameters(const DocumentData& data, const Selection& selection) {
    return selection.showingNonCrossing() ? data.nonCrossingParameters
                                          : currentCrossingParameters(data, selection);
}

std::optional<std::size_t> currentPointOf(const DocumentData& data, const Selection& selection,
                                          LineId line) {
    const PointList* points = data.line(line);
    if (points == nullptr || points->empty()) {
        return std::nullopt;
    }
    const auto last = static_cast<std::int32_t>(points->size()) - 1;
    return static_cast<std::size_t>(std::clamp(selection.point(line), 0, last));
}

std::optional<std::size_t> shownPointIndex(const DocumentData& data, const Selection& selection) {
    const auto id = shownId(data, selection);
    return id ? currentPointOf(data, selection, *id) : std::nullopt;
}

std::int32_t currentIndexOfShown(const DocumentData& data, const Selection& selection) {
    const auto index = shownPointIndex(data, selection);
    return index ? static_cast<std::int32_t>(*index) : -1;
}

float lineCorrection(const DocumentData& data, const Selection& selection) {
    if (selection.tab == 0) {
        return data.correctionNonCrossing;
    }
    const auto entry = static_cast<std::size_t>(selection.tab - 1);
    return selection.tab > 0 && entry < data.crossingCorrections.size()
               ? data.crossingCorrections[entry]
               : 0.0f;
}

TimeCorrections tabCorrections(const DocumentData& data, const Selection& selection) {
    return {data.correctionAll, lineCorrection(data, selection)};
}

} // namespace crackdepth
