#include "app/views/point_table_model.h"

#include "draw/display_style.h"

#include <QBrush>
#include <cmath>

namespace crackdepth::app {
namespace {

QColor qtColour(const Rgb& colour) {
    return {colour.red, colour.green, colour.blue};
}

// How much of the suggestion colour the tint keeps, the rest white.
constexpr double kTintShare = 0.3;

} // namespace

QColor suggestedReversalTint() {
    const QColor& colour = draw::kSuggestionColor;
    const auto mix = [](int channel) {
        return static_cast<int>(std::lround(255 - kTintShare * (255 - channel)));
    };
    return {mix(colour.red()), mix(colour.green()), mix(colour.blue())};
}

void PointTableModel::show(const PointTable& table) {
    const bool sameShape =
        table.headers == table_.headers && table.rows.size() == table_.rows.size();
    if (!sameShape) {
        beginResetModel();
        table_ = table;
        endResetModel();
        return;
    }
    const int columns = columnCount();
    std::size_t r = 0;
    while (r < table.rows.size()) {
        if (table.rows[r] == table_.rows[r]) {
            ++r;
            continue;
        }
        const std::size_t first = r;
        while (r < table.rows.size() && table.rows[r] != table_.rows[r]) {
            table_.rows[r] = table.rows[r];
            ++r;
        }
        emit dataChanged(index(static_cast<int>(first), 0),
                         index(static_cast<int>(r) - 1, columns - 1));
    }
    table_.crackDepthText = table.crackDepthText;
    table_.currentRow = table.currentRow;
    if (table.suggestedReversalRow != table_.suggestedReversalRow ||
        table.suggestedReversalHint != table_.suggestedReversalHint) {
        const std::int32_t before = table_.suggestedReversalRow;
        table_.suggestedReversalRow = table.suggestedReversalRow;
        table_.suggestedReversalHint = table.suggestedReversalHint;
        // The row that lost the mark and the one that got it, or the row with a new hint.
        const auto announce = [&](std::int32_t row) {
            if (row >= 0 && row < rowCount()) {
                emit dataChanged(index(row, 0), index(row, columns - 1),
                                 {Qt::ToolTipRole, Qt::BackgroundRole});
            }
        };
        announce(before);
        if (table.suggestedReversalRow != before) {
            announce(table.suggestedReversalRow);
        }
    }
}

int PointTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int PointTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.headers.size());
}

QVariant PointTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= table_.rows.size()) {
        return {};
    }
    const auto& row = table_.rows[static_cast<std::size_t>(index.row())];
    if (static_cast<std::size_t>(index.column()) >= row.size()) {
        return {};
    }
    const TableCell& cell = row[static_cast<std::size_t>(index.column())];
    const bool suggested = index.row() == table_.suggestedReversalRow;
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(cell.text);
    case Qt::ForegroundRole:
        return QBrush(qtColour(cell.textColour));
    case Qt::BackgroundRole:
        return QBrush(suggested && index.column() == 0 ? suggestedReversalTint()
                                                       : qtColour(cell.background));
    case Qt::ToolTipRole:
        return suggested ? QVariant(QString::fromStdString(table_.suggestedReversalHint))
                         : QVariant();
    case Qt::TextAlignmentRole:
        return static_cast<int>(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant PointTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        static_cast<std::size_t>(section) >= table_.headers.size()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return QString::fromStdString(table_.headers[static_cast<std::size_t>(section)]);
}

} // namespace crackdepth::app
