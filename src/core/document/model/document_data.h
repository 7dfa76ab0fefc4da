// The measurement data a document holds: the non-crossing line, the crossing lines with
// their headers and time corrections, the project information and the names of the files
// they came from. Each line has exactly one header. What the operator has selected is not
// here: the document holds it beside the data (Selection).
#pragma once

#include "core/analysis/fit.h"
#include "core/data/point_list.h"
#include "core/data/project_info.h"
#include "core/data/test_parameters.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace crackdepth {

struct PathFields {
    std::string nonCrossingName; // file name of the non-crossing data
    std::string nonCrossingPath;
    std::string crossingName; // file name of the crossing data; tells ".DP1" from ".DPA"
    std::string crossingPath;
    std::string currentFileName;
    std::string currentBaseName; // currentFileName without its last four characters

    bool operator==(const PathFields&) const = default;
};

// Which line of the document something belongs to.
enum class LineKind : std::uint8_t { NonCrossing, Crossing, RawCrossing };

struct LineId {
    LineKind kind = LineKind::NonCrossing;
    std::size_t entry = 0; // the index into crossingLists for LineKind::Crossing

    bool operator==(const LineId&) const = default;
};

inline constexpr LineId kNonCrossingLine{LineKind::NonCrossing, 0};

// The line the views show: none, the non-crossing line, or the current crossing line.
enum class ShownLine : std::uint8_t { None, NonCrossing, Crossing };

struct DocumentData {
    std::unique_ptr<PointList> nonCrossingList;
    TestParameters nonCrossingParameters;

    // The crossing lines of a result file, one per crack, in file order; the three
    // sequences always have the same length.
    std::vector<std::unique_ptr<PointList>> crossingLists;
    std::vector<TestParameters> crossingParameters;
    std::vector<float> crossingCorrections; // us

    // A crossing raw file's line and its header; none while a result file's lines are open
    // (the two never coexist).
    std::unique_ptr<PointList> rawCrossingList;
    TestParameters rawCrossingParameters;

    float correctionAll = 0;         // us, all lines
    float correctionNonCrossing = 0; // us

    ProjectInfo projectInfo;
    ProjectBlock projectBlock;
    PathFields paths;

    // A line and its header by identity; none when the document holds no such line.
    PointList* line(LineId id);
    const PointList* line(LineId id) const;
    TestParameters* header(LineId id);
    const TestParameters* header(LineId id) const;

    TimeCorrections nonCrossingCorrections() const {
        return {correctionAll, correctionNonCrossing};
    }
    // Drops every line and crossing sequence (the project information stays).
    void clearLines();
};

// The text after the last path separator ('/' or '\').
std::string fileNameOf(const std::string& path);

} // namespace crackdepth
