// The line view's table and the panel's lists as the user sees them: a cell's text and
// colours through the view's model, the headers, and whether a row is selected.
#pragma once

#include <QAbstractItemModel>
#include <QBrush>
#include <QColor>
#include <QItemSelectionModel>
#include <QTableView>

namespace crackdepth::app {

inline QModelIndex cellIndex(const QTableView& table, int row, int column) {
    return table.model()->index(row, column);
}
inline QString cellText(const QTableView& table, int row, int column) {
    return cellIndex(table, row, column).data().toString();
}
inline QColor cellForeground(const QTableView& table, int row, int column) {
    return cellIndex(table, row, column).data(Qt::ForegroundRole).value<QBrush>().color();
}
inline QColor cellBackground(const QTableView& table, int row, int column) {
    return cellIndex(table, row, column).data(Qt::BackgroundRole).value<QBrush>().color();
}
inline QString headerText(const QTableView& table, int column) {
    return table.model()->headerData(column, Qt::Horizontal).toString();
}
inline int rowCount(const QTableView& table) {
    return table.model()->rowCount();
}
inline int columnCount(const QTableView& table) {
    return table.model()->columnCount();
}
inline bool rowSelected(const QTableView& table, int row) {
    return table.selectionModel()->isRowSelected(row, {});
}
// The text of row `row` of a list view.
inline QString rowText(const QAbstractItemView& list, int row) {
    return list.model()->index(row, 0).data().toString();
}

} // namespace crackdepth::app
