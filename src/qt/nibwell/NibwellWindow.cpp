#include "qt/nibwell/NibwellWindow.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include <vector>

#include "qt/nibwell/EditorView.h"

namespace dorimo {
namespace {

std::vector<std::u16string> DroppedFiles(const QMimeData& data) {
    std::vector<std::u16string> paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) paths.push_back(FromQString(url.toLocalFile()));
    }
    return paths;
}

}  // namespace

NibwellWindow::NibwellWindow(QtHost& host)
    : host_(host), editor_(host, *this), view_(new EditorView(editor_, this)) {
    setWindowTitle(QStringLiteral("Pen Editor"));
    setCentralWidget(view_);
    AddMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setAcceptDrops(true);
    host_.SetWindow(this);
}

NibwellWindow::~NibwellWindow() {
    host_.SetWindow(nullptr);
}

void NibwellWindow::AddMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    AddCommand(file, QStringLiteral("&New"), "new", [this] { editor_.New(); });
    AddCommand(file, QStringLiteral("&Open"), "open", [this] { editor_.Open(); });
    AddCommand(file, QStringLiteral("&Save"), "save", [this] { editor_.Save(); });
    AddCommand(file, QStringLiteral("Save S&truct"), "saveStruct",
               [this] { editor_.SaveStruct(); });
    file->addSeparator();
    AddCommand(file, QStringLiteral("E&xit"), "exit", [this] { editor_.Exit(); });
    // The about item lives in the window's system menu on the handheld's desktop; window
    // managers here offer no such menu, so it gets one of its own.
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    AddCommand(help, QString::fromUtf16(u"Nibwell のﾊﾞｰｼﾞｮﾝ情報(&A)..."), "about",
               [this] { ShowAbout(); });
}

QAction* NibwellWindow::AddCommand(QMenu* menu, const QString& text, const char* name,
                                   std::function<void()> command) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this,
            [this, command = std::move(command)] { Run(command); });
    return action;
}

void NibwellWindow::Run(const std::function<void()>& command) {
    command();
    view_->Present();
}

void NibwellWindow::ShowAbout() {
    host_.ShowMessage(u"ペン先エディタ Version 1.0", MessageButtons::Ok, MessageIcon::Information,
                      u"ﾊﾞｰｼﾞｮﾝ情報");
}

void NibwellWindow::OpenAtStart(const QString& path) {
    Run([&] { editor_.OpenPath(FromQString(QFileInfo(path).absoluteFilePath())); });
}

void NibwellWindow::OnCloseRequest() {
    close();
}

void NibwellWindow::closeEvent(QCloseEvent* event) {
    if (editor_.MayClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void NibwellWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            close();
            break;
        default:
            QMainWindow::keyPressEvent(event);
            break;
    }
}

void NibwellWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFiles(*event->mimeData()).empty()) event->acceptProposedAction();
}

void NibwellWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::u16string> paths = DroppedFiles(*event->mimeData());
    Run([&] { editor_.DropFiles(paths); });
    event->acceptProposedAction();
}

}  // namespace dorimo
