/*
 * Puts the pen editor into a Qt main window. Menu items, dropped files and the start-up path all
 * go through Run, which calls the command and then has the view present the result. The title is
 * rebuilt from the editor's state whenever the view signals that it has presented. Enter, Esc and
 * OnCloseRequest all call close(), which leads to closeEvent, where the editor decides whether the
 * window may go.
 */
#include "qt/nibwell/NibwellWindow.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <vector>

#include "platform/Translation.h"
#include "platform/Utf8.h"
#include "qt/nibwell/EditorView.h"
#include "qt/nibwell/NibwellIcon.h"

namespace dorimo {
namespace {

// URLs that are not local files are left out, so the list can be empty, which dragEnterEvent takes
// as nothing to open.
std::vector<std::u16string> DroppedFiles(const QMimeData& data) {
    std::vector<std::u16string> paths;
    for (const QUrl& url : data.urls()) {
        // The path's own bytes, which toLocalFile would turn into U+FFFD where they are not UTF-8.
        if (url.isLocalFile()) {
            // Fully encoded, the path is plain ASCII, so toLatin1 loses nothing; a name holding
            // %FF then decodes to the single byte 0xFF.
            const QByteArray bytes =
                QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
            paths.push_back(FromHostName(bytes.toStdString()));
        }
    }
    return paths;
}

}  // namespace

NibwellWindow::NibwellWindow(QtHost& host)
    : host_(host), editor_(host, *this), view_(new EditorView(editor_, this)) {
    setWindowIcon(ProgramIcon());
    setCentralWidget(view_);
    connect(view_, &EditorView::presented, this, &NibwellWindow::ShowFileInTitle);
    // No presented signal has come through the new connection yet, so the first title is set
    // directly.
    ShowFileInTitle();
    AddMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setAcceptDrops(true);
    host_.SetWindow(this);
}

NibwellWindow::~NibwellWindow() {
    // main declares the host before the window, so the host is destroyed later and must not keep
    // this pointer.
    host_.SetWindow(nullptr);
}

void NibwellWindow::AddMenus() {
    // In the program's language, with the desktop's shortcuts (Quit has no standard key on
    // every desktop, so all four are spelt out).
    QMenu* file = menuBar()->addMenu(ToQString(Tr(u"ファイル(&F)")));
    AddCommand(file, ToQString(Tr(u"新規作成(&N)")), "new", QKeySequence(Qt::CTRL | Qt::Key_N),
               [this] { editor_.New(); });
    AddCommand(file, ToQString(Tr(u"開く(&O)...")), "open", QKeySequence(Qt::CTRL | Qt::Key_O),
               [this] { editor_.Open(); });
    AddCommand(file, ToQString(Tr(u"保存(&S)")), "save", QKeySequence(Qt::CTRL | Qt::Key_S),
               [this] { editor_.Save(); });
    AddCommand(file, ToQString(Tr(u"構造体の書き出し(&T)...")), "saveStruct", {},
               [this] { editor_.SaveStruct(); });
    file->addSeparator();
    AddCommand(file, ToQString(Tr(u"終了(&X)")), "exit", QKeySequence(Qt::CTRL | Qt::Key_Q),
               [this] { editor_.Exit(); });
    // The about item lives in the window's system menu on the handheld's desktop; window
    // managers here offer no such menu, so it gets one of its own.
    QMenu* help = menuBar()->addMenu(ToQString(Tr(u"ヘルプ(&H)")));
    AddCommand(help, ToQString(Tr(u"Nibwell のﾊﾞｰｼﾞｮﾝ情報(&A)...")), "about", {},
               [this] { ShowAbout(); });
}

QAction* NibwellWindow::AddCommand(QMenu* menu, const QString& text, const char* name,
                                   const QKeySequence& shortcut, std::function<void()> command) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    // The connection owns the command and, with this as its context, ends when the window is
    // destroyed.
    connect(action, &QAction::triggered, this,
            [this, command = std::move(command)] { Run(command); });
    return action;
}

// The command has finished when Run returns, which lets OpenAtStart and dropEvent pass lambdas
// that capture their locals by reference.
void NibwellWindow::Run(const std::function<void()>& command) {
    command();
    view_->Present();
}

void NibwellWindow::ShowFileInTitle() {
    const EditorState& state = editor_.State();
    const std::u16string_view path = state.penPath;
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // the name; \My Documents\a.pen gives a.pen.
    const QString name = ToQString(ShownName(path.substr(path.find_last_of(u"\\/") + 1)));
    setWindowTitle(name + (state.modified ? QStringLiteral(" *") : QString()) +
                   QString::fromUtf16(u" — Nibwell"));
}

void NibwellWindow::ShowAbout() {
    host_.ShowMessage(Tr(u"ペン先エディタ Version 1.0"), MessageButtons::Ok,
                      MessageIcon::Information, Tr(u"ﾊﾞｰｼﾞｮﾝ情報"));
}

void NibwellWindow::OpenAtStart(const std::string& path) {
    std::error_code noWorkingFolder;
    // The error_code overload yields an empty path on failure where the other would throw.
    // lexically_normal then works on the text alone: from /work/pens, ../a.pen becomes
    // /work/a.pen, with no symbolic link followed.
    const std::filesystem::path absolute = std::filesystem::absolute(path, noWorkingFolder);
    Run([&] { editor_.OpenPath(FromHostName(absolute.lexically_normal().native())); });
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
    // Qt delivers no drop unless the drag was accepted on entry.
    if (!DroppedFiles(*event->mimeData()).empty()) event->acceptProposedAction();
}

void NibwellWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::u16string> paths = DroppedFiles(*event->mimeData());
    Run([&] { editor_.DropFiles(paths); });
    event->acceptProposedAction();
}

}  // namespace dorimo
