/*
 * Supplies the Qt side of the browser's dialogs and pictures. RegisterBrowserDialogs pairs each
 * model type with a function that builds a QDialog from a model, and the password view writes its
 * text back into that model on OK. The picture functions turn the core's raw bitmaps into Qt
 * images and icons.
 */
#include "qt/dorimo/BrowserDialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>

#include "browser/IconHelpDialog.h"
#include "browser/PasswordDialog.h"
#include "iconbar/IconBarArt.h"
#include "icons/ProgramIcons.h"
#include "platform/Language.h"
#include "qt/host/IconImage.h"
#include "qt/host/QtHost.h"

namespace dorimo {
namespace {

// OK writes the view back into the model, then accepts; Cancel leaves the model as it was.
void AddOkCancel(QDialog* view, QVBoxLayout* layout, std::function<void()> writeBack) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    // The write-back runs before accept(), so whoever waits for the dialog to be accepted finds
    // the model already filled in.
    QObject::connect(buttons, &QDialogButtonBox::accepted, view,
                     [view, writeBack = std::move(writeBack)] {
                         writeBack();
                         view->accept();
                     });
    QObject::connect(buttons, &QDialogButtonBox::rejected, view, &QDialog::reject);
}

// The view keeps a reference to the model for the OK handler, so the model must live at least as
// long as the returned dialog. The edit field starts with the model's present password, and
// cancelling leaves that password untouched.
std::unique_ptr<QDialog> PasswordView(PasswordDialog& model, QWidget* parent) {
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(ToQString(PasswordDialog::kTitle));
    auto* layout = new QVBoxLayout(dialog.get());
    auto* edit = new QLineEdit(dialog.get());
    edit->setObjectName(QStringLiteral("password"));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(static_cast<int>(PasswordDialog::kMaxLength));
    edit->setText(ToQString(model.password));
    layout->addWidget(edit);
    AddOkCancel(dialog.get(), layout,
                [edit, &model] { model.password = FromQString(edit->text()); });
    return dialog;
}

// Closed with its title bar's close button only.
std::unique_ptr<QDialog> IconHelpView(IconHelpDialog& model, QWidget* parent) {
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(ToQString(IconHelpDialog::kTitle));
    auto* layout = new QVBoxLayout(dialog.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(dialog.get());
    picture->setObjectName(QStringLiteral("help"));
    picture->setPixmap(QPixmap::fromImage(IconHelpPicture(model.wide)));
    layout->addWidget(picture);
    return dialog;
}

}  // namespace

QImage IconHelpPicture(bool wide) {
    const int width = wide ? kWideHelpWidth : kNarrowHelpWidth;
    const int height = wide ? kWideHelpHeight : kNarrowHelpHeight;
    // The size above and the bits here must be chosen by the same flag, since the buffer describes
    // the bits by that width and height. The second argument is true when the interface is not
    // shown in Japanese.
    const auto bits = IconHelpBits(wide, !ShowsJapanese());
    // PixelBuffer takes a pointer to writable bytes, hence the cast; the picture's bits are
    // constant and must not be written through this buffer.
    const PixelBuffer buffer{const_cast<std::uint8_t*>(bits.data()), width, height,
                             static_cast<std::int32_t>(bits.size())};
    return ToQImage(buffer);
}

QIcon ProgramIcon() {
    const icons::Bitmap icon = icons::DorimoIcon();
    return IconFromBitmap(icon.width, icon.height, icon.bits);
}

// Call this before the host is asked to show either dialog, as it is what links the models to
// their views.
void RegisterBrowserDialogs() {
    RegisterDialog<PasswordDialog>(PasswordView);
    RegisterDialog<IconHelpDialog>(IconHelpView);
}

}  // namespace dorimo
