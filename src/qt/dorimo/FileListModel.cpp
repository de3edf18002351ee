/*
 * Answers a Qt view's questions straight from the browser's list, with no cache of its own.
 * Because rows are read afresh from items(), Reset() has to follow a replacement of them, or the
 * view keeps its old row count.
 */
#include "qt/dorimo/FileListModel.h"

#include "platform/Utf8.h"
#include "qt/host/QtHost.h"

namespace dorimo {

QVariant FileListModel::Alignment(int column) {
    // Sizes line up by their last digit.
    return QVariant::fromValue((column == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    // In a table a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(list_.items().size());
}

int FileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kListColumns.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::TextAlignmentRole) return Alignment(index.column());
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    // Guards against a view asking for a row beyond a list that has become shorter.
    if (row >= list_.items().size()) return {};
    const FileListItem& item = list_.items()[row];
    switch (index.column()) {
        case 0:
            return ToQString(ShownName(item.name));
        case 1:
            return ToQString(item.size);
        case 2:
            return ToQString(item.modified);
        default:
            return {};
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers get an empty answer, so rows show no numbers.
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(kListColumns.size())) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) return Alignment(section);
    if (role != Qt::DisplayRole) return {};
    return ToQString(kListColumns[static_cast<std::size_t>(section)].title);
}

}  // namespace dorimo
