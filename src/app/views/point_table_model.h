// The line view's table as a Qt model of the core's PointTable: a table of the same shape is
// taken over by announcing only the rows whose cells changed (dataChanged), so that a step or
// a re-pick on a long line redraws a row or two, not the table. The row of the suggested
// reversal point gives its hint as every cell's tool tip and tints its "测点序列" cell.
#pragma once

#include "core/document/model/line_table.h"

#include <QAbstractTableModel>
#include <QColor>

namespace crackdepth::app {

// The background of the suggested reversal point's "测点序列" cell: the suggestion colour,
// lightened until black, orange and red texts read on it and it stands apart from the
// every-second-row shade.
QColor suggestedReversalTint();

class PointTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `table`: another shape (headers, row count) resets the model; otherwise each run
    // of rows that differ from what is shown is announced with one dataChanged.
    void show(const PointTable& table);
    const PointTable& shown() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    PointTable table_;
};

} // namespace crackdepth::app
