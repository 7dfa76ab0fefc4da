#include "app/views/point_table_model.h"

#include <QBrush>
#include <QColor>

namespace crackdepth::app {
namespace {

QColor qtColour(const Rgb& colour) {
    return {colour.red, colour.green, colour.blue};
}

} // namespace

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
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(cell.text);
    case Qt::ForegroundRole:
        return QBrush(qtColour(cell.textColour));
    case Qt::BackgroundRole:
        return QBrush(qtColour(cell.background));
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
