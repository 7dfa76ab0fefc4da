#include "core/document/model/view_state.h"

#include "core/document/model/selection.h"

namespace crackdepth {

void ToggleWaveTrain(ViewState& view, const Selection& selection) {
    const std::int32_t onMode = selection.tab != 0 ? 1 : 2;
    view.waveTrainMode = view.waveTrainMode == 0 ? onMode : 0;
}

void ToggleTimeDomain(ViewState& view, const DocumentData& data, const Selection& selection) {
    if (shownList(data, selection) != nullptr) {
        view.timeDomain = !view.timeDomain;
    }
}

void FollowTab(ViewState& view, const Selection& selection) {
    if (selection.tab == 0 && view.waveTrainMode == 1) {
        view.waveTrainMode = 2;
    } else if (selection.tab != 0 && view.waveTrainMode == 2) {
        view.waveTrainMode = 1;
    }
}

} // namespace crackdepth
