#pragma once

#include <QAbstractTableModel>

#include "browser/QkListview.h"

namespace dorimo {

// The browser's file list as a Qt table: the rows and columns of the list model, shown without
// copying, so that a folder of thousands of pictures fills in one step.
class FileListModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit FileListModel(const CQkListview& list, QObject* parent = nullptr)
        : QAbstractTableModel(parent), list_(list) {}

    // The list's rows were replaced.
    void Reset() {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    static QVariant Alignment(int column);

    const CQkListview& list_;
};

}  // namespace dorimo
