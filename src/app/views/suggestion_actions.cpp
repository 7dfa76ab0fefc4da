#include "app/views/suggestion_actions.h"

#include "core/document/checks/analysis_cache.h"
#include "core/document/checks/reversal_hint.h"
#include "core/document/commands/point_editing.h"
#include "core/document/model/document.h"
#include "core/document/panel_state/suggestion_menu.h"

#include <QMenu>

namespace crackdepth::app {

void addSuggestionActions(QMenu& menu, Document& document) {
    for (const SuggestionMenuEntry& entry :
         suggestionMenuOf(document.data(), document.selection())) {
        QAction* action = menu.addAction(QString::fromUtf8(entry.text));
        action->setEnabled(entry.enabled);
        const SuggestionCommand command = entry.command;
        QObject::connect(action, &QAction::triggered, &menu,
                         [&document, command] { RunSuggestionCommand(document, command); });
    }
}

std::optional<std::int32_t> shownSuggestedReversal(Document& document, AnalysisCache& analysis) {
    const auto suggestion =
        shownCrackReversal(document.data(), document.selection(), analysis.reversals());
    return suggestion ? std::optional(suggestion->index) : std::nullopt;
}

QAction* addAdoptReversalAction(QMenu& menu, Document& document, AnalysisCache& analysis) {
    const std::optional<std::int32_t> suggested = shownSuggestedReversal(document, analysis);
    QAction* action = menu.addAction(QString::fromUtf8(kAdoptReversalText));
    action->setEnabled(canAdoptSuggestedReversal(document.data(), document.selection(), suggested));
    QObject::connect(action, &QAction::triggered, &menu,
                     [&document, suggested] { AdoptSuggestedReversal(document, suggested); });
    return action;
}

} // namespace crackdepth::app
