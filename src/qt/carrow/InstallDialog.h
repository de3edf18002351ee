#pragma once
// The installer's one window: the banner, the package's title and message, and the buttons that
// install or cancel. The about item, which Windows puts in the window menu, is in the dialog's
// context menu (also opened with Alt+Space at the window's corner).

#include <QDialog>

#include "installer/Installer.h"

class QMenu;

class InstallDialog : public QDialog {
    Q_OBJECT

  public:
    explicit InstallDialog(carrow::Installer installer, QWidget* parent = nullptr);

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void Install();
    void ShowAbout();

    carrow::Installer installer_;
    QMenu* windowMenu_;
};
