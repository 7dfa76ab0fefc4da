// Shared by the tests of the document: a listener that records every announced change, and
// the document's data in one byte sequence, to show that reading changes nothing and that
// undo brings back exactly what was there.
#pragma once

#include "core/data/line_block.h"
#include "core/data/measurement_file.h"
#include "core/document/model/document.h"
#include "core/document/model/line_loading.h"

#include <cstdint>
#include <vector>

namespace crackdepth::testing {

struct EventLog final : DocumentListener {
    std::vector<DocumentChange> changes;

    void documentChanged(const DocumentChange& change) override { changes.push_back(change); }
    bool saw(DocumentChange::Flag flag) const {
        for (const DocumentChange& change : changes) {
            if (change.has(flag)) {
                return true;
            }
        }
        return false;
    }
};

enum class SelectionBytes { Included, Left };

// Every line block as the files store it, then the corrections and the project information:
// whatever a document's data hold that a save or a view could show. With a selection, its
// tab, shown line and every line's current point (within the line) follow.
inline std::vector<std::uint8_t> serialise(const DocumentData& data,
                                           const crackdepth::Selection* selection = nullptr) {
    std::vector<std::uint8_t> bytes;
    const auto put = [&bytes](const void* from, std::size_t size) {
        const auto* begin = static_cast<const std::uint8_t*>(from);
        bytes.insert(bytes.end(), begin, begin + size);
    };
    const auto line = [&](const TestParameters& header, const PointList* points, LineId id) {
        if (points == nullptr) {
            put("-", 1);
            return;
        }
        WriteLineBlock(bytes, header, *points);
        for (std::size_t i = 0; i < points->size(); ++i) {
            // What a block does not store: the working waveform beside the backup, the
            // per-point shift and the keep flag of the session.
            const MeasuringPoint& point = (*points)[i];
            put(point.originalSamples.data(), point.originalSamples.size() * sizeof(Sample));
            put(&point.timeShift, sizeof point.timeShift);
            put(&point.amplitudeIndex, sizeof point.amplitudeIndex);
        }
        if (selection != nullptr) {
            const auto current = currentPointOf(data, *selection, id);
            const std::int64_t index = current ? static_cast<std::int64_t>(*current) : -1;
            put(&index, sizeof index);
        }
    };
    line(data.nonCrossingParameters, data.nonCrossingList.get(), kNonCrossingLine);
    for (std::size_t k = 0; k < data.crossingLists.size(); ++k) {
        line(data.crossingParameters[k], data.crossingLists[k].get(), {LineKind::Crossing, k});
        put(&data.crossingCorrections[k], sizeof(float));
    }
    line(data.rawCrossingParameters, data.rawCrossingList.get(), {LineKind::RawCrossing, 0});
    put(&data.correctionAll, sizeof data.correctionAll);
    put(&data.correctionNonCrossing, sizeof data.correctionNonCrossing);
    if (selection != nullptr) {
        put(&selection->tab, sizeof selection->tab);
        put(&selection->crossingEntry, sizeof selection->crossingEntry);
        put(&selection->shown, sizeof selection->shown);
    }
    for (const std::string& text : data.projectInfo.texts) {
        put(text.data(), text.size());
        put("|", 1);
    }
    put(&data.projectInfo.locked, sizeof data.projectInfo.locked);
    return bytes;
}

// A document's data, and its selection unless left out (selections are not edits).
inline std::vector<std::uint8_t> serialise(const Document& document,
                                           SelectionBytes which = SelectionBytes::Included) {
    return serialise(document.data(),
                     which == SelectionBytes::Included ? &document.selection() : nullptr);
}

// A measurement file's lines as an open leaves them (a raw crossing file after `nonCrossing`),
// for a test to change before a document takes them with Document::Load.
inline DocumentData readDocument(const std::string& path, const std::string& nonCrossing = {}) {
    DocumentData data;
    MeasurementFile file;
    OpenFailure failure;
    if (!nonCrossing.empty() && openMeasurementFile(nonCrossing, file, failure)) {
        LoadNonCrossingLine(data, std::move(file.lines[0]), nonCrossing);
    }
    if (!openMeasurementFile(path, file, failure)) {
        return data;
    }
    switch (file.kind) {
    case FileKind::NonCrossingRaw:
        LoadNonCrossingLine(data, std::move(file.lines[0]), path);
        break;
    case FileKind::CrossingRaw:
        LoadRawCrossingLine(data, std::move(file.lines[0]), path, 0);
        break;
    case FileKind::Result:
        LoadResultLines(data, {std::move(file.lines), std::move(file.projectBlock)}, path);
        break;
    }
    return data;
}

} // namespace crackdepth::testing
