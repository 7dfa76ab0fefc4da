// The point menu of the wave-train layouts: the line view's point menu without the manual
// keep and exclude entries, which only the table offers, and with the suggested reversal
// point's entry beside the other reversal entries.
#pragma once

#include "core/document/commands/point_editing.h"

#include <vector>

namespace crackdepth {

struct TrainMenuEntry {
    const char* text = "";
    bool enabled = false;
    bool separatorBefore = false;
};

// "复制测点", "粘贴测点", "删除测点", then after a separator "设置反相点", "撤销反相点" and
// "采用建议反相点", each enabled by the line view's rules; the last by `adoptReversal`
// (canAdoptSuggestedReversal with the shown crack's suggestion).
std::vector<TrainMenuEntry> trainMenuOf(const PointMenuEnabling& enabling, bool adoptReversal);

} // namespace crackdepth
