#include "core/document/commands/point_editing.h"

#include "core/analysis/crack_evaluation.h"
#include "core/document/model/line_tabs.h"
#include "core/document/model/points_edit.h"

#include <algorithm>
#include <vector>

namespace crackdepth {
namespace {

const MeasuringPoint* shownPoint(const Document& document) {
    const DocumentData& data = document.data();
    const auto at = shownPointIndex(data, document.selection());
    return at ? &(*shownList(data, document.selection()))[*at] : nullptr;
}

// Statuses and reversal points belong to the selected crossing line, never to the non-crossing
// line (whose header slot 12 is the analysis method).
bool crossingLineShown(const DocumentData& data, const Selection& selection) {
    return selection.tab > 0 && selection.shown == ShownLine::Crossing &&
           shownList(data, selection) != nullptr;
}

// The header's counts after point `removed` (0-based) left a line of `remaining` points. The
// reference point keeps naming the same point; when it was the removed one it moves to the
// point before (the last point stays the last), never below point 1.
void adjustHeader(TestParameters& header, std::size_t removed, std::size_t remaining) {
    header.pointCount = static_cast<std::int32_t>(remaining);
    header.countCopy = header.pointCount;
    const auto number = static_cast<std::int64_t>(removed) + 1;
    if (header.referencePoint >= number && header.referencePoint > 1) {
        --header.referencePoint;
    }
}

// Samples of `from` in a waveform of `count` samples: cut, or continued on the zero line.
std::vector<Sample> fitted(const std::vector<Sample>& from, std::size_t count) {
    std::vector<Sample> samples(count, kZeroLine);
    std::copy_n(from.begin(), std::min(count, from.size()), samples.begin());
    return samples;
}

// An edit of the current point of the shown line.
void editShownPoint(Document& document, const char* name,
                    std::function<void(MeasuringPoint&)> change) {
    const auto id = shownId(document.data(), document.selection());
    const auto at = shownPointIndex(document.data(), document.selection());
    document.perform(
        std::make_unique<PointsEdit>(name, DocumentChange{0, *id, static_cast<std::int32_t>(*at)},
                                     std::vector<PointRef>{{*id, *at}},
                                     [id = *id, at = *at, change = std::move(change)](
                                         DocumentData& held) { change((*held.line(id))[at]); }));
}

// The reversal fields of a crossing header: the flag (slot 12) and the point.
struct ReversalFields {
    std::int32_t flag = 0;
    std::int32_t index = 0;

    bool operator==(const ReversalFields&) const = default;
};

// Sets the selected crossing line's reversal point at `index`, or clears it (the index then
// stays as it was), as the edit `name`. Nothing when the line holds no point `index` or the
// reversal point is already so.
bool writeReversal(Document& document, bool set, std::optional<std::size_t> index,
                   const char* name) {
    const DocumentData& data = document.data();
    const auto id = shownId(data, document.selection());
    if (!crossingLineShown(data, document.selection()) || !index || !id ||
        *index >= data.line(*id)->size()) {
        return false;
    }
    const TestParameters& current = *data.header(*id);
    const bool wasSet = current.reversalSet() != 0;
    if (set ? wasSet && current.reversalIndex == static_cast<std::int32_t>(*index) : !wasSet) {
        return false;
    }
    const ReversalFields after{set ? 1 : 0,
                               set ? static_cast<std::int32_t>(*index) : current.reversalIndex};
    document.perform(std::make_unique<ValueEdit<ReversalFields>>(
        name, DocumentChange{0, *id, std::nullopt},
        [id = *id](const DocumentData& held) {
            const TestParameters& header = *held.header(id);
            return ReversalFields{header.lineFlag, header.reversalIndex};
        },
        [id = *id](DocumentData& held, const ReversalFields& value) {
            TestParameters& header = *held.header(id);
            header.lineFlag = value.flag;
            header.reversalIndex = value.index;
        },
        after));
    return true;
}

bool writeReversal(Document& document, bool set) {
    return writeReversal(document, set, shownPointIndex(document.data(), document.selection()),
                         set ? kSetReversalText : kClearReversalText);
}

bool writeManualMark(Document& document, PointStatus status) {
    const MeasuringPoint* point = shownPoint(document);
    if (!crossingLineShown(document.data(), document.selection()) || point == nullptr ||
        manualStatus(point->record.manualMark()) == status) {
        return false;
    }
    const bool keep = status == PointStatus::ManualKeep;
    editShownPoint(document, keep ? kManualKeepText : kManualExcludeText,
                   [keep](MeasuringPoint& target) {
                       target.record.setManualMark(keep ? kManualKeepMark : kManualExcludeMark);
                       target.kept = keep ? 1 : 0;
                   });
    return true;
}

// "删除测点": the point (kept whole for undo), the header counts, and a crossing line that the
// deletion empties, removed with its header and correction.
class DeletePointEdit final : public Edit {
public:
    DeletePointEdit(LineId line, std::size_t index)
        : Edit(kDeletePointText, DocumentChange{DocumentChange::Selection | DocumentChange::Tabs,
                                                line, std::nullopt}),
          line_(line), index_(index) {}

    void apply(DocumentData& data) override {
        PointList& line = *data.line(line_);
        TestParameters& header = *data.header(line_);
        headerBefore_ = header;
        point_ = line.TakeAt(index_);
        adjustHeader(header, index_, line.size());
        if (!line.empty() || line_.kind != LineKind::Crossing || data.crossingLists.size() < 2) {
            return;
        }
        // An emptied crossing line goes with its header and correction; as after opening a
        // result file, the first remaining line is current and the non-crossing tab selected.
        const auto at = static_cast<std::ptrdiff_t>(line_.entry);
        removedLine_ = std::move(data.crossingLists[line_.entry]);
        removedHeader_ = data.crossingParameters[line_.entry];
        removedCorrection_ = data.crossingCorrections[line_.entry];
        data.crossingLists.erase(data.crossingLists.begin() + at);
        data.crossingParameters.erase(data.crossingParameters.begin() + at);
        data.crossingCorrections.erase(data.crossingCorrections.begin() + at);
        lineCountBefore_ = data.nonCrossingParameters.lineCount;
        TestParameters& first = data.nonCrossingParameters;
        first.lineCount = first.lineCount > 1 ? first.lineCount - 1 : 1;
    }

    // The point before the deleted one becomes current; an emptied crossing line leaves the
    // non-crossing tab selected, as after opening a result file.
    void moveSelection(const DocumentData& data, Selection& selection) override {
        (void)data;
        before_ = selection;
        if (removedLine_) {
            selection.eraseCrossing(line_.entry);
            selection.crossingEntry = 0;
            selection.tab = 0;
            selection.shown = ShownLine::NonCrossing;
            return;
        }
        selection.setPoint(line_, index_ > 0 ? static_cast<std::int32_t>(index_) - 1 : 0);
    }
    void restoreSelection(Selection& selection) override { selection = before_; }

    void revert(DocumentData& data) override {
        if (removedLine_) {
            const auto at = static_cast<std::ptrdiff_t>(line_.entry);
            data.crossingLists.insert(data.crossingLists.begin() + at, std::move(removedLine_));
            data.crossingParameters.insert(data.crossingParameters.begin() + at, removedHeader_);
            data.crossingCorrections.insert(data.crossingCorrections.begin() + at,
                                            removedCorrection_);
            data.nonCrossingParameters.lineCount = lineCountBefore_;
        }
        PointList& line = *data.line(line_);
        line.InsertAt(index_, std::move(point_));
        *data.header(line_) = headerBefore_;
    }

private:
    LineId line_;
    std::size_t index_;
    Selection before_;
    TestParameters headerBefore_;
    std::unique_ptr<MeasuringPoint> point_;
    std::unique_ptr<PointList> removedLine_;
    TestParameters removedHeader_;
    float removedCorrection_ = 0;
    std::int32_t lineCountBefore_ = 1;
};

} // namespace

PointMenuEnabling pointMenuEnabling(const DocumentData& data, const Selection& selection,
                                    const PointClipboard& clipboard) {
    PointMenuEnabling menu;
    const auto at = shownPointIndex(data, selection);
    if (!at) {
        return menu;
    }
    menu.copy = true;
    menu.remove = true;
    menu.paste = clipboard.hasPoint();
    if (crossingLineShown(data, selection)) {
        const std::optional<PointStatus> manual =
            manualStatus((*shownList(data, selection))[*at].record.manualMark());
        menu.setReversal = true;
        menu.clearReversal = currentCrossingParameters(data, selection).reversalSet() != 0;
        menu.manualExclude = manual != PointStatus::ManualExclude;
        menu.manualKeep = manual != PointStatus::ManualKeep;
    }
    return menu;
}

bool CopyPoint(const Document& document, PointClipboard& clipboard) {
    const MeasuringPoint* point = shownPoint(document);
    if (point == nullptr) {
        return false;
    }
    clipboard.point = *point;
    clipboard.point->distance = 0;
    clipboard.point->kept = 0;
    return true;
}

bool PastePoint(Document& document, const PointClipboard& clipboard) {
    if (shownPoint(document) == nullptr || !clipboard.point) {
        return false;
    }
    const MeasuringPoint copy = *clipboard.point;
    editShownPoint(document, kPastePointText, [copy](MeasuringPoint& target) {
        // The distance is saved as the record's two positions, so they stay the target's too;
        // otherwise the pasted point would come back from the saved file at the copy's
        // distance.
        PointRecord record = copy.record;
        record.setStartPosition(target.record.startPosition());
        record.setEndPosition(target.record.endPosition());
        record.setStoredKept(target.record.storedKept());
        target.samples = fitted(copy.samples, target.samples.size());
        target.originalSamples = fitted(copy.originalSamples, target.originalSamples.size());
        target.delay = copy.delay;
        target.timeShift = copy.timeShift;
        target.gain = copy.gain;
        target.arrivalIndex = copy.arrivalIndex;
        target.amplitudeIndex = copy.amplitudeIndex;
        target.record = record;
    });
    return true;
}

bool DeletePoint(Document& document) {
    const DocumentData& data = document.data();
    const PointList* line = shownList(data, document.selection());
    const auto id = shownId(data, document.selection());
    const auto at = shownPointIndex(data, document.selection());
    if (!at || !id) {
        return false;
    }
    const bool nonCrossing = id->kind == LineKind::NonCrossing;
    if (nonCrossing && line->size() < 3) {
        document.prompts().message(kNonCrossingDeleteLimitMessage);
        return false;
    }
    if (!nonCrossing && crossingTabCount(data) == 1 && line->size() < 3) {
        document.prompts().message(kCrossingDeleteLimitMessage);
        return false;
    }
    document.perform(std::make_unique<DeletePointEdit>(*id, *at));
    return true;
}

bool SetReversalPoint(Document& document) {
    return writeReversal(document, true);
}

bool ClearReversalPoint(Document& document) {
    return writeReversal(document, false);
}

bool canAdoptSuggestedReversal(const DocumentData& data, const Selection& selection,
                               std::optional<std::int32_t> suggested) {
    const auto id = shownId(data, selection);
    if (!crossingLineShown(data, selection) || !suggested || !id || *suggested < 0 ||
        static_cast<std::size_t>(*suggested) >= data.line(*id)->size()) {
        return false;
    }
    const TestParameters& header = *data.header(*id);
    return header.reversalSet() == 0 || header.reversalIndex != *suggested;
}

bool AdoptSuggestedReversal(Document& document, std::optional<std::int32_t> suggested) {
    if (!canAdoptSuggestedReversal(document.data(), document.selection(), suggested)) {
        return false;
    }
    return writeReversal(document, true, static_cast<std::size_t>(*suggested), kAdoptReversalText);
}

bool MarkManualExclude(Document& document) {
    return writeManualMark(document, PointStatus::ManualExclude);
}

bool MarkManualKeep(Document& document) {
    return writeManualMark(document, PointStatus::ManualKeep);
}

} // namespace crackdepth
