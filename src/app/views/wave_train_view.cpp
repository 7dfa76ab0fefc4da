#include "app/views/wave_train_view.h"

#include "app/views/suggestion_actions.h"
#include "core/document/commands/picking.h"
#include "core/document/model/document.h"
#include "core/document/panel_state/wave_train_menu.h"
#include "draw/row_zoom.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <functional>

namespace crackdepth::app {

WaveTrainView::WaveTrainView(Document& document, AnalysisCache& analysis, PointClipboard& clipboard,
                             QWidget* parent)
    : QAbstractScrollArea(parent), document_(document), analysis_(analysis), clipboard_(clipboard) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
}

std::int32_t WaveTrainView::pointCount() const {
    const PointList* line = shownList(document_.data(), document_.selection());
    return line == nullptr ? 0 : static_cast<std::int32_t>(line->size());
}

void WaveTrainView::updateScrollRange() {
    const int content = draw::trainContentHeight(pointCount(), rowHeight_);
    const QSignalBlocker blocker(verticalScrollBar());
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void WaveTrainView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const DocumentData& held = document_.data();
    const Selection& selection = document_.selection();
    if (shownList(held, selection) == nullptr) {
        painter.fillRect(viewport()->rect(), draw::kPaperColor);
        return;
    }
    if (fitRows_ && viewport()->height() > 0) {
        rowHeight_ = draw::fitTrainRowHeight(viewport()->height(), pointCount(), rowHeight_);
        fitRows_ = false;
    }
    updateScrollRange();
    draw::drawWaveTrain(painter, viewport()->rect(), input(), draw::DisplayStyle{});
}

draw::WaveTrainInput WaveTrainView::input() const {
    const DocumentData& held = document_.data();
    const Selection& selection = document_.selection();
    const PointList* line = shownList(held, selection);
    if (line == nullptr) {
        return {};
    }
    draw::WaveTrainInput input = draw::waveTrainInputOf(*line, tabCorrections(held, selection),
                                                        !selection.showingNonCrossing(),
                                                        currentIndexOfShown(held, selection));
    input.rowHeight = rowHeight_;
    input.scroll = verticalScrollBar()->value();
    input.suggestedReversal = shownSuggestedReversal(document_, analysis_).value_or(-1);
    return input;
}

void WaveTrainView::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0) {
        return;
    }
    rowHeight_ = draw::rowHeightAfterWheel(rowHeight_, notches);
    updateScrollRange();
    verticalScrollBar()->setValue(draw::scrollAfterRowHeightChange(
        verticalScrollBar()->value(), draw::trainContentHeight(pointCount(), rowHeight_),
        viewport()->height()));
    viewport()->update();
}

void WaveTrainView::mousePressEvent(QMouseEvent* event) {
    const auto point = draw::trainPointAt(event->position().y(), verticalScrollBar()->value(),
                                          rowHeight_, pointCount());
    if (!point) {
        return;
    }
    ClickTableRow(document_, *point + 1);
    if (event->button() == Qt::RightButton) {
        showMenu(event->position().toPoint());
    }
}

void WaveTrainView::showMenuAtCurrent() {
    const std::int32_t current = currentIndexOfShown(document_.data(), document_.selection());
    if (current < 0) {
        return;
    }
    // Point i lies in row n − 1 − i from the top.
    const std::int32_t row = pointCount() - 1 - current;
    const int y = row * rowHeight_ + rowHeight_ / 2 - verticalScrollBar()->value();
    showMenu(
        QPoint(viewport()->width() / 4, std::clamp(y, 0, std::max(viewport()->height() - 1, 0))));
}

void WaveTrainView::showMenu(const QPoint& position) {
    const std::optional<std::int32_t> suggested = shownSuggestedReversal(document_, analysis_);
    const std::vector<std::function<bool()>> commands{
        [this] { return CopyPoint(document_, clipboard_); },
        [this] { return PastePoint(document_, clipboard_); },
        [this] { return DeletePoint(document_); },
        [this] { return SetReversalPoint(document_); },
        [this] { return ClearReversalPoint(document_); },
        [this, suggested] { return AdoptSuggestedReversal(document_, suggested); },
    };
    const auto entries =
        trainMenuOf(pointMenuEnabling(document_.data(), document_.selection(), clipboard_),
                    canAdoptSuggestedReversal(document_.data(), document_.selection(), suggested));
    QMenu menu(this);
    for (std::size_t i = 0; i < entries.size() && i < commands.size(); ++i) {
        if (entries[i].separatorBefore) {
            menu.addSeparator();
        }
        QAction* action = menu.addAction(QString::fromUtf8(entries[i].text));
        action->setEnabled(entries[i].enabled);
        connect(action, &QAction::triggered, &menu, [command = commands[i]] { command(); });
    }
    menu.exec(viewport()->mapToGlobal(position));
}

} // namespace crackdepth::app
