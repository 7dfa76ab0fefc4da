// The overview's table as a Qt model: every cell, the order and the filter come from the
// core's OverviewTable. Files that arrive while the rows show in reading order are inserted
// at the end, so that the view keeps its place while a large folder is read; a change of
// order or filter, and rows placed elsewhere, reset the model.
#pragma once

#include "core/document/batch/overview_table.h"

#include <QAbstractTableModel>

namespace crackdepth::app {

class OverviewTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit OverviewTableModel(QObject* parent = nullptr);

    const OverviewTable& table() const { return table_; }
    // A new folder: no rows, files shown relative to `root`; order and filter stay.
    void restart(const std::string& root);
    // Files read: one insertion for all their rows (or one reset).
    void append(std::vector<OverviewFile> files);
    bool replace(OverviewFile file);
    void sortBy(OverviewColumn column);
    void setFilter(const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    OverviewTable table_;
};

} // namespace crackdepth::app
