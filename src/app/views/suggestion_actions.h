// The suggested-pick entries both context menus end with ("采用建议初至",
// "本测线全部采用建议初至"), as the core's menu model gives them, and the entry that adopts
// the suggested reversal point ("采用建议反相点").
#pragma once

#include <cstdint>
#include <optional>

class QAction;
class QMenu;

namespace crackdepth {
class AnalysisCache;
class Document;
} // namespace crackdepth

namespace crackdepth::app {

// Appends the entries to `menu`, each enabled as the model says and running its command when
// triggered.
void addSuggestionActions(QMenu& menu, Document& document);

// The shown crack's suggested reversal point (0-based), none on the non-crossing line or
// without one.
std::optional<std::int32_t> shownSuggestedReversal(Document& document, AnalysisCache& analysis);

// Appends "采用建议反相点", enabled by canAdoptSuggestedReversal with the shown crack's
// suggestion and adopting it (one undoable edit) when triggered.
QAction* addAdoptReversalAction(QMenu& menu, Document& document, AnalysisCache& analysis);

} // namespace crackdepth::app
