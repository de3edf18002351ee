#pragma once

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <vector>

#include "dialogs/JpegQualityDialog.h"
#include "dialogs/SaveAsDialog.h"

namespace dorimo {

// "名前を付けて保存": the desktop's file dialog over a SaveAsDialog model, one name filter a
// format offered. The replacing question is the canvas's own, so the dialog asks none. On OK the
// model gets the file's own bytes also where its name is not UTF-8, and the filter chosen; a name
// that reads like several files is not accepted.
class SaveAsDialogView final : public QFileDialog {
    Q_OBJECT
  public:
    SaveAsDialogView(SaveAsDialog& model, QWidget* parent);

    void done(int result) override;

  private:
    SaveAsDialog& model_;
    std::vector<PictureFormat> formats_;  // in the order of the name filters
};

// The JPEG quality, as the save dialog lists it beside "品質：".
class JpegQualityDialogView final : public QDialog {
    Q_OBJECT
  public:
    JpegQualityDialogView(JpegQualityDialog& model, QWidget* parent);

    QComboBox* qualityList() const { return quality_; }
    void accept() override;

  private:
    JpegQualityDialog& model_;
    QComboBox* quality_;
};

}  // namespace dorimo
