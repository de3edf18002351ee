#pragma once

#include <QMainWindow>

#include <functional>
#include <string>

#include "peneditor/PenEditor.h"
#include "qt/host/QtHost.h"

class QAction;
class QKeySequence;

namespace dorimo {

class EditorView;

// The pen editor's one window: the editor's screen at 1:1 under the file menu, a fixed size,
// pen files dropped on it opened, Enter and Esc closing it as the editor allows. The title names
// the pen file and marks unsaved changes.
class NibwellWindow : public QMainWindow, public CloseClient {
    Q_OBJECT

  public:
    explicit NibwellWindow(QtHost& host);
    ~NibwellWindow() override;

    PenEditor& editor() { return editor_; }
    // Opens a pen file given when the program starts: its host path, from the working folder.
    void OpenAtStart(const std::string& path);

    void OnCloseRequest() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void AddMenus();
    QAction* AddCommand(QMenu* menu, const QString& text, const char* name,
                        const QKeySequence& shortcut, std::function<void()> command);
    // Runs an editor command and shows what it drew.
    void Run(const std::function<void()>& command);
    void ShowAbout();
    void ShowFileInTitle();

    QtHost& host_;
    PenEditor editor_;
    EditorView* view_;
};

}  // namespace dorimo
