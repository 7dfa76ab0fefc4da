#include "core/document/panel_state/suggestion_menu.h"

#include "core/document/commands/suggested_picks.h"
#include "core/document/model/document.h"

namespace crackdepth {

std::vector<SuggestionMenuEntry> suggestionMenuOf(const DocumentData& data,
                                                  const Selection& selection) {
    return {
        {SuggestionCommand::Adopt, kAdoptSuggestionName, canAdoptSuggestion(data, selection)},
        {SuggestionCommand::AdoptLine, kAdoptLineSuggestionsName,
         canAdoptLineSuggestions(data, selection)},
    };
}

bool RunSuggestionCommand(Document& document, SuggestionCommand command) {
    switch (command) {
    case SuggestionCommand::Adopt:
        if (!canAdoptSuggestion(document.data(), document.selection())) {
            return false;
        }
        AdoptSuggestion(document);
        return true;
    case SuggestionCommand::AdoptLine:
        if (!canAdoptLineSuggestions(document.data(), document.selection())) {
            return false;
        }
        AdoptLineSuggestions(document);
        return true;
    }
    return false;
}

} // namespace crackdepth
