// The suggested phase-reversal point in the window, on the demo measurement, whose crossing
// lines reverse: the hint and mark of its row in the table, the mark on its row of the wave
// train, and "采用建议反相点" in both context menus, which sets the reversal point there as one
// undoable edit and is disabled once it is set.
#include "app/views/line_table_delegate.h"
#include "app/views/line_view.h"
#include "app/views/point_table_model.h"
#include "app/views/wave_train_view.h"
#include "core/analysis/crack_evaluation.h"
#include "core/document/checks/analysis_cache.h"
#include "core/document/checks/reversal_hint.h"
#include "core/document/commands/point_editing.h"
#include "core/document/model/document_analysis.h"
#include "core/document/model/line_tabs.h"
#include "draw/display_style.h"
#include "table_cells.h"
#include "window_fixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <array>

namespace crackdepth::app {
namespace {

// The entries of `menu` without its separators, by text.
QStringList entryTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    return texts;
}

QAction* adoptEntry(const QMenu& menu) {
    for (QAction* action : menu.actions()) {
        if (action->text() == QString::fromUtf8(kAdoptReversalText)) {
            return action;
        }
    }
    return nullptr;
}

class SuggestedReversal : public testing::DemoWindowFixture {
protected:
    // Selects the first crack whose reversal point is not already where its waveforms
    // suggest, and returns that suggestion.
    ReversalSuggestion showCrackToAdopt() {
        for (std::int32_t tab = 1; tab <= crossingTabCount(document.data()); ++tab) {
            document.SelectTab(tab);
            settle();
            const auto suggestion =
                shownCrackReversal(document.data(), document.selection(), fresh.reversals());
            const ReversalPoint reversal = currentReversal(document.data(), document.selection());
            if (suggestion && !(reversal.set && reversal.index == suggestion->index)) {
                return *suggestion;
            }
        }
        ADD_FAILURE() << "the demo suggests no reversal point to adopt";
        return {};
    }
    ReversalPoint reversal() const {
        return currentReversal(document.data(), document.selection());
    }
    // The texts of the table's "保留标志" column.
    QStringList statuses() const {
        const QTableView& table = *window.lineView()->table();
        QStringList texts;
        for (int r = 0; r < rowCount(table); ++r) {
            texts << cellText(table, r, 3);
        }
        return texts;
    }

    AnalysisCache fresh{document}; // the suggestions as the core finds them
};

TEST_F(SuggestedReversal, TheTableHintsAtTheRowAndItsMenuAdoptsItAsOneEdit) {
    const ReversalSuggestion suggestion = showCrackToAdopt();
    const ReversalPoint before = reversal();
    const QStringList statusesBefore = statuses();
    const QTableView& table = *window.lineView()->table();
    const QString hint = QString::fromStdString(reversalHintText(suggestion));

    // The hint on every cell of the suggested row, the tint on its first cell, and the texts
    // as the analysis makes them.
    const PointTable analysed = AnalyseDocument(document.data(), document.selection()).screenTable;
    ASSERT_EQ(rowCount(table), static_cast<int>(analysed.rows.size()));
    for (int r = 0; r < rowCount(table); ++r) {
        const bool suggested = r == suggestion.index;
        for (int c = 0; c < columnCount(table); ++c) {
            const QModelIndex cell = cellIndex(table, r, c);
            EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), suggested ? hint : QString())
                << r << " " << c;
            EXPECT_EQ(cellText(table, r, c).toStdString(),
                      analysed.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].text);
        }
        EXPECT_EQ(cellBackground(table, r, 0) == suggestedReversalTint(), suggested) << r;
        EXPECT_EQ(LineTableDelegate::toolTipOf(table, cellIndex(table, r, 1)).contains(hint),
                  suggested)
            << r;
    }

    // The entry follows the other reversal entries, enabled.
    std::array<QAction*, 7> actions{};
    auto menu = window.lineView()->pointMenu(actions);
    const QStringList texts = entryTexts(*menu);
    const auto at = texts.indexOf(QString::fromUtf8(kAdoptReversalText));
    ASSERT_GE(at, 1);
    EXPECT_EQ(texts[at - 1], QString::fromUtf8(kClearReversalText));
    ASSERT_TRUE(adoptEntry(*menu)->isEnabled());
    adoptEntry(*menu)->trigger();
    settle();
    EXPECT_TRUE(reversal().set);
    EXPECT_EQ(reversal().index, suggestion.index);
    EXPECT_EQ(document.undoable()->name(), kAdoptReversalText);
    // Round a reversal the status column tells which estimates enter the depth.
    const QStringList after = statuses();
    EXPECT_TRUE(after.contains(QString::fromUtf8(kReversalUsedText)));
    for (const QString& status : after) {
        EXPECT_TRUE(status == QString::fromUtf8(kReversalUsedText) ||
                    status == QString::fromUtf8(kNotAveragedText))
            << status.toStdString();
    }
    menu = window.lineView()->pointMenu(actions);
    EXPECT_FALSE(adoptEntry(*menu)->isEnabled()) << "the reversal point is already there";

    document.Undo();
    settle();
    EXPECT_EQ(reversal().set, before.set);
    EXPECT_EQ(reversal().index, before.index);
    EXPECT_EQ(statuses(), statusesBefore);
    menu = window.lineView()->pointMenu(actions);
    EXPECT_TRUE(adoptEntry(*menu)->isEnabled());

    // The non-crossing line has no suggestion: no hint, no entry to run.
    document.SelectTab(0);
    settle();
    for (int r = 0; r < rowCount(table); ++r) {
        EXPECT_TRUE(cellIndex(table, r, 0).data(Qt::ToolTipRole).toString().isEmpty()) << r;
    }
    menu = window.lineView()->pointMenu(actions);
    EXPECT_FALSE(adoptEntry(*menu)->isEnabled());
}

TEST_F(SuggestedReversal, TheWaveTrainMarksTheRowAndItsMenuAdoptsIt) {
    window.action(Command::WaveTrain)->trigger();
    const ReversalSuggestion suggestion = showCrackToAdopt();
    WaveTrainView& view = *window.lineView()->waveTrain();
    ASSERT_EQ(window.lineView()->currentWidget(), &view);
    settle();

    // The mark lies on the suggested point's row, in the suggestion colour.
    const draw::WaveTrainInput input = view.input();
    EXPECT_EQ(input.suggestedReversal, suggestion.index);
    const auto mark = draw::suggestedReversalMarkOf(QRectF(view.viewport()->rect()), input);
    ASSERT_TRUE(mark);
    const QPointF tip = mark->triangle.first();
    EXPECT_EQ(draw::trainPointAt(tip.y(), input.scroll, input.rowHeight,
                                 static_cast<std::int32_t>(input.traces.size())),
              suggestion.index);
    const QImage shown = view.viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(static_cast<int>(tip.x()) + 3, static_cast<int>(tip.y())),
              draw::kSuggestionColor);

    // The menu, opened at the current point: the entry after "撤销反相点", enabled.
    QStringList texts;
    const auto seen = testing::whenShown<QMenu>([&](QMenu& menu) {
        texts = entryTexts(menu);
        if (QAction* adopt = adoptEntry(menu); adopt != nullptr && adopt->isEnabled()) {
            adopt->trigger();
        }
        menu.close();
    });
    view.showMenuAtCurrent();
    settle();
    ASSERT_TRUE(seen->seen);
    const auto at = texts.indexOf(QString::fromUtf8(kAdoptReversalText));
    ASSERT_GE(at, 1);
    EXPECT_EQ(texts[at - 1], QString::fromUtf8(kClearReversalText));
    EXPECT_TRUE(reversal().set);
    EXPECT_EQ(reversal().index, suggestion.index);
    EXPECT_EQ(document.undoable()->name(), kAdoptReversalText);

    // The non-crossing line has no mark.
    document.SelectTab(0);
    settle();
    EXPECT_EQ(view.input().suggestedReversal, -1);
}

} // namespace
} // namespace crackdepth::app
