/*
 * Shows what a carrow::Installer has to say about its package and runs it when the user agrees.
 * The constructor takes over the installer, fills the labels from its Lines() and builds the
 * buttons and the menu. Install() starts the installation and closes the dialog, while Cancel and
 * Esc close it without installing. The menu with the about item is one object, opened either by a
 * context-menu event or by the shortcut.
 */
#include "qt/carrow/InstallDialog.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/Translation.h"
#include "qt/carrow/AboutDialog.h"
#include "qt/carrow/CarrowLook.h"
#include "qt/host/QtHost.h"

using dorimo::ToQString;
using dorimo::Tr;

namespace {

constexpr int kWidth = 500;  // the banner's width
constexpr int kHeight = 180;

QLabel* Line(const std::string& text, const char* name) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // the package's texts are shown as they are
    // With the width ignored, a long line asks for no extra room and has to make do with the width
    // that the layout gives it.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QPushButton* Button(const QString& text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setMinimumWidth(84);
    return button;
}

}  // namespace

InstallDialog::InstallDialog(carrow::Installer installer, QWidget* parent)
    : QDialog(parent), installer_(std::move(installer)), windowMenu_(new QMenu(this)) {
    setWindowTitle(ToQString(Tr(u"Install")));
    setWindowIcon(ProgramIcon());
    setFont(DialogFont());

    auto* banner = new QLabel;
    banner->setObjectName("banner");
    banner->setPixmap(BannerPixmap());

    // Read from the member: the parameter has already been moved from by the time the body runs.
    const auto& lines = installer_.Lines();
    auto* title = Line(lines.title, "title");
    // A font set on the label itself wins over the dialog font it would otherwise inherit.
    title->setFont(TitleFont());
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setMinimumHeight(24);
    auto* message = Line(lines.message, "message");
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* install = Button(ToQString(Tr(u"ｲﾝｽﾄｰﾙ")), "install");
    // Enter presses this button, unless installEnabled is false and the next line disables it.
    install->setDefault(true);
    install->setEnabled(lines.installEnabled);
    auto* cancel = Button(ToQString(Tr(u"ｷｬﾝｾﾙ")), "cancel");
    connect(install, &QPushButton::clicked, this, &InstallDialog::Install);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects as well

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(install);
    buttons->addWidget(cancel);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 10);
    body->addWidget(title);
    // The stretch of 1 gives the message the height left over, which keeps the buttons at the
    // bottom of the fixed window.
    body->addWidget(message, 1);
    body->addLayout(buttons);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(banner);
    top->addLayout(body, 1);
    setFixedSize(kWidth, kHeight);

    windowMenu_->setObjectName("windowMenu");
    windowMenu_->addAction(ToQString(Tr(u"Carrow のﾊﾞｰｼﾞｮﾝ情報(&A)...")), this,
                           &InstallDialog::ShowAbout);
    auto* menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(menuKey, &QShortcut::activated, this,
            [this] { windowMenu_->popup(mapToGlobal(QPoint(0, 0))); });
}

void InstallDialog::contextMenuEvent(QContextMenuEvent* event) {
    windowMenu_->popup(event->globalPos());
}

void InstallDialog::Install() {
    // Runs within the click handler, so the window stays open until the installer returns and
    // closes only then.
    installer_.Install();
    accept();
}

void InstallDialog::ShowAbout() {
    // A temporary is enough, as exec() does not return before the box is closed.
    AboutDialog(this).exec();
}
