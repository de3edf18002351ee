#include "qt/dorimo/BrowserDialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "browser/IconHelpDialog.h"
#include "browser/PasswordDialog.h"
#include "browser/ProgramPickerDialog.h"
#include "iconbar/IconBarArt.h"
#include "qt/host/QtHost.h"

namespace dorimo {
namespace {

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
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    QDialog* view = dialog.get();
    QObject::connect(buttons, &QDialogButtonBox::accepted, view, [view, edit, &model] {
        model.password = FromQString(edit->text());
        view->accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, view, &QDialog::reject);
    return dialog;
}

std::unique_ptr<QDialog> ProgramPickerView(ProgramPickerDialog& model, QWidget* parent) {
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(ToQString(ProgramPickerDialog::kTitle));
    auto* layout = new QVBoxLayout(dialog.get());
    auto* combo = new QComboBox(dialog.get());
    combo->setObjectName(QStringLiteral("program"));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::InsertAlphabetically);
    for (const auto& program : model.programs) combo->addItem(ToQString(program));
    combo->setEditText(ToQString(model.programText));
    layout->addWidget(combo);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    QDialog* view = dialog.get();
    QObject::connect(buttons, &QDialogButtonBox::accepted, view, [view, combo, &model] {
        model.programText = FromQString(combo->currentText());
        view->accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, view, &QDialog::reject);
    return dialog;
}

QImage HelpPicture(bool wide) {
    const int width = wide ? kWideHelpWidth : kNarrowHelpWidth;
    const int height = wide ? kWideHelpHeight : kNarrowHelpHeight;
    const auto bits = IconHelpBits(wide);
    const PixelBuffer buffer{const_cast<std::uint8_t*>(bits.data()), width, height,
                             static_cast<std::int32_t>(bits.size())};
    return ToQImage(buffer);
}

// Closed with its title bar's close button only.
std::unique_ptr<QDialog> IconHelpView(IconHelpDialog& model, QWidget* parent) {
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(ToQString(IconHelpDialog::kTitle));
    auto* layout = new QVBoxLayout(dialog.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(dialog.get());
    picture->setObjectName(QStringLiteral("help"));
    picture->setPixmap(QPixmap::fromImage(HelpPicture(model.wide)));
    layout->addWidget(picture);
    return dialog;
}

}  // namespace

void RegisterBrowserDialogs() {
    RegisterDialog<PasswordDialog>(PasswordView);
    RegisterDialog<ProgramPickerDialog>(ProgramPickerView);
    RegisterDialog<IconHelpDialog>(IconHelpView);
}

}  // namespace dorimo
