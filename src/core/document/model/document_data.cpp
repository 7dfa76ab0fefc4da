#include "core/document/model/document_data.h"

#include <algorithm>
#include <utility>

namespace crackdepth {
PointList* DocumentData::line(LineId id) {
    return const_cast<PointList*>(std::as_const(*this).line(id));
}

const PointList* DocumentData::line(LineId id) const {
    switch (id.kind) {
    case LineKind::NonCrossing:
        return nonCrossingList.get();
    case LineKind::Crossing:
        return id.entry < crossingLists.size() ? crossingLists[id.entry].get() : nullptr;
    case LineKind::RawCrossing:
        return rawCrossingList.get();
    }
    return nullptr;
}

TestParameters* DocumentData::header(LineId id) {
    return const_cast<TestParameters*>(std::as_const(*this).header(id));
}

const TestParameters* DocumentData::header(LineId id) const {
    if (line(id) == nullptr) {
        return nullptr;
    }
    switch (id.kind) {
    case LineKind::NonCrossing:
        return &nonCrossingParameters;
    case LineKind::Crossing:
        return &crossingParameters[id.entry];
    case LineKind::RawCrossing:
        return &rawCrossingParameters;
    }
    return nullptr;
}

void DocumentData::clearLines() {
    nonCrossingList.reset();
    crossingLists.clear();
    crossingParameters.clear();
    crossingCorrections.clear();
    rawCrossingList.reset();
    rawCrossingParameters = {};
}

std::string fileNameOf(const std::string& path) {
    const auto separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

} // namespace crackdepth
