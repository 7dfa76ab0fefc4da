#include "app/overview/overview_table_model.h"

#include <QBrush>
#include <QColor>

namespace crackdepth::app {
namespace {

bool isNumberColumn(OverviewColumn column) {
    switch (column) {
    case OverviewColumn::Depth:
    case OverviewColumn::Interval:
    case OverviewColumn::Velocity:
    case OverviewColumn::Kept:
    case OverviewColumn::Findings:
        return true;
    default:
        return false;
    }
}

} // namespace

OverviewTableModel::OverviewTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void OverviewTableModel::restart(const std::string& root) {
    beginResetModel();
    OverviewTable fresh(root);
    if (const auto column = table_.sortColumn()) {
        fresh.sortBy(*column);
        if (table_.descending()) {
            fresh.sortBy(*column);
        }
    }
    fresh.setFilter(table_.filter());
    table_ = std::move(fresh);
    endResetModel();
}

void OverviewTableModel::append(std::vector<OverviewFile> files) {
    if (files.empty()) {
        return;
    }
    if (!table_.inReadingOrder()) {
        beginResetModel();
        for (OverviewFile& file : files) {
            table_.append(std::move(file));
        }
        endResetModel();
        return;
    }
    int passing = 0;
    for (const OverviewFile& file : files) {
        passing += static_cast<int>(table_.passingRows(file));
    }
    const int first = rowCount();
    if (passing > 0) {
        beginInsertRows({}, first, first + passing - 1);
    }
    for (OverviewFile& file : files) {
        table_.append(std::move(file));
    }
    if (passing > 0) {
        endInsertRows();
    }
}

bool OverviewTableModel::replace(OverviewFile file) {
    beginResetModel();
    const bool replaced = table_.replace(std::move(file));
    endResetModel();
    return replaced;
}

void OverviewTableModel::sortBy(OverviewColumn column) {
    beginResetModel();
    table_.sortBy(column);
    endResetModel();
}

void OverviewTableModel::setFilter(const QString& text) {
    beginResetModel();
    table_.setFilter(text.toStdString());
    endResetModel();
}

int OverviewTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rowCount());
}

int OverviewTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kOverviewColumnCount);
}

QVariant OverviewTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<OverviewColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(table_.cell(row, column));
    case Qt::ToolTipRole:
        // The long texts: a file's whole path, a finding, why a file was refused.
        if (column == OverviewColumn::File) {
            return QString::fromStdString(table_.row(row).file);
        }
        if (column == OverviewColumn::FirstFinding) {
            return QString::fromStdString(table_.cell(row, column));
        }
        return {};
    case Qt::TextAlignmentRole:
        return isNumberColumn(column) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                      : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (!table_.row(row).error.empty()) {
            return QBrush(QColor(170, 0, 0));
        }
        return {};
    default:
        return {};
    }
}

QVariant OverviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        return section + 1;
    }
    if (section < 0 || section >= static_cast<int>(kOverviewColumnCount)) {
        return {};
    }
    return QString::fromUtf8(kOverviewColumnTitles[static_cast<std::size_t>(section)]);
}

} // namespace crackdepth::app
