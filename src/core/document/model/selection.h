// What the operator is looking at: the selected tab, the shown line and the current point of
// each line. It is held by the document beside its data and is never measurement data: a
// change of the selection is no edit, leaves the file's bytes alone and never marks the
// document modified. The two-point method's partner of point 0 is kept here too, because it
// follows the current point of the non-crossing line (the analysis reads it, no file stores it).
#pragma once

#include "core/analysis/fit.h"
#include "core/document/model/document_data.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace crackdepth {

struct Selection {
    ShownLine shown = ShownLine::None;
    std::int32_t tab = 0;          // 0 the non-crossing line, k the k-th crossing line
    std::size_t crossingEntry = 0; // the crossing line being worked on (an entry of crossingLists)
    // The current point of each line: the point that views show and single-point commands act
    // on. A crossing line without an entry here is at its first point.
    std::int32_t nonCrossingPoint = 0;
    std::int32_t rawCrossingPoint = 0;
    std::vector<std::int32_t> crossingPoints;
    // The point the two-point method pairs with point 0: the last current point of the
    // non-crossing line other than point 0, so that viewing point 0 leaves the fit as it was.
    std::int32_t twoPointPartner = 1;

    bool operator==(const Selection&) const = default;

    // True unless a crossing line is shown: whose header the shown line has.
    bool showingNonCrossing() const { return shown != ShownLine::Crossing; }
    // The stored current point of a line (not limited to the line's points).
    std::int32_t point(LineId line) const;
    // Makes `index` the current point of `line`; the two-point partner follows a current
    // point of the non-crossing line other than point 0.
    void setPoint(LineId line, std::int32_t index);
    // A crossing line taken out of (or put back into) the result's lines at `entry`: the
    // current points of the lines after it move with them.
    void eraseCrossing(std::size_t entry);
    void insertCrossing(std::size_t entry, std::int32_t point);
};

// The selection a document starts with when it takes over data: the non-crossing line shown
// (when there is one), its tab selected and every line at its first point.
Selection initialSelection(const DocumentData& data);

// The current crossing line, its identity and its header (an empty header without one).
std::optional<LineId> currentCrossingId(const DocumentData& data, const Selection& selection);
const PointList* currentCrossingList(const DocumentData& data, const Selection& selection);
const TestParameters& currentCrossingParameters(const DocumentData& data,
                                                const Selection& selection);

// The shown line and its identity; none when nothing is shown.
std::optional<LineId> shownId(const DocumentData& data, const Selection& selection);
const PointList* shownList(const DocumentData& data, const Selection& selection);
const TestParameters& shownParameters(const DocumentData& data, const Selection& selection);

// The current point of `line`, limited to its points; none for a missing or empty line.
std::optional<std::size_t> currentPointOf(const DocumentData& data, const Selection& selection,
                                          LineId line);
// The current point of the shown line, the same way.
std::optional<std::size_t> shownPointIndex(const DocumentData& data, const Selection& selection);
// The current point of the shown line as the views take it: its index, or -1 when no line
// with points is shown.
std::int32_t currentIndexOfShown(const DocumentData& data, const Selection& selection);

// The correction of the selected tab's line; 0 for a crossing line that has no entry (a
// crossing raw file is not among the result file's lines).
float lineCorrection(const DocumentData& data, const Selection& selection);
TimeCorrections tabCorrections(const DocumentData& data, const Selection& selection);

} // namespace crackdepth
