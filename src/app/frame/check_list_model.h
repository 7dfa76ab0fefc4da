// The rows of the "测量检查" list as a Qt model: each row's text, which is also its tool tip
// (a long finding is wrapped in a narrow panel). A new list of findings replaces the rows
// in one reset, so that a thousand findings go in at once.
#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace crackdepth::app {

class CheckListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void show(QStringList rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QStringList rows_;
};

} // namespace crackdepth::app
