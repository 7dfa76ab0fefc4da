#include "app/frame/check_list_model.h"

namespace crackdepth::app {

void CheckListModel::show(QStringList rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int CheckListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant CheckListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return {};
    }
    return rows_[index.row()];
}

} // namespace crackdepth::app
