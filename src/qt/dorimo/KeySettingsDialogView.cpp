/*
 * Connects the key settings controls to a KeySettingsDialog model. Replace, add, delete and key
 * capture go through Run(): the controls are read into the model, the model works, and the
 * controls are filled again from it. A click on a list row skips the reading and only selects and
 * refills. OK reads the controls once more and closes only if the model takes the key code.
 */
#include "qt/dorimo/KeySettingsDialogView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/Translation.h"
#include "qt/dorimo/ButtonRow.h"
#include "qt/host/QtHost.h"

namespace dorimo {

KeySettingsDialogView::KeySettingsDialogView(KeySettingsDialog& model, QWidget* parent)
    : QDialog(parent),
      model_(model),
      list_(new QListWidget(this)),
      replace_(new QPushButton(ToQString(Tr(u"置換")), this)),
      add_(new QPushButton(ToQString(Tr(u"追加")), this)),
      delete_(new QPushButton(ToQString(Tr(u"削除")), this)),
      keyCode_(new QLineEdit(this)),
      key_(new QPushButton(ToQString(KeySettingsDialog::kCaptureText), this)),
      actions_(new QComboBox(this)),
      appButtons_(new QCheckBox(ToQString(KeySettingsDialog::kAppButtonsText), this)),
      penSkip_(new QCheckBox(ToQString(KeySettingsDialog::kPenSkipText), this)),
      ok_(new QPushButton(ToQString(Tr(u"OK")), this)) {
    setWindowTitle(ToQString(KeySettingsDialog::kTitle));
    // Added in the order of kActionNames, so the combo box's index serves as the model's
    // actionIndex without a conversion.
    for (const ScreenText& name : KeySettingsDialog::kActionNames)
        actions_->addItem(ToQString(name));
    // Digits only; the model refuses what lies above 65535.
    keyCode_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this));
    WriteControls();

    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The row is taken first, since WriteControls() clears the list and thereby deletes item.
        // itemClicked comes from the mouse and not from setCurrentRow(), so the refill does not
        // call this handler again.
        model_.Select(list_->row(item));
        WriteControls();
    });
    connect(replace_, &QPushButton::clicked, this, [this] { Run(&KeySettingsDialog::Replace); });
    connect(add_, &QPushButton::clicked, this, [this] { Run(&KeySettingsDialog::Add); });
    connect(delete_, &QPushButton::clicked, this, [this] { Run(&KeySettingsDialog::Delete); });
    connect(key_, &QPushButton::clicked, this, [this] { Run(&KeySettingsDialog::CaptureKey); });
    auto* cancel = new QPushButton(ToQString(Tr(u"Cancel")), this);
    // accept() is virtual, so this reaches the override below with its check of the key code.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter and Space may be keys to assign; no button takes Enter by default.
    for (QPushButton* button : {replace_, add_, delete_, key_, ok_, cancel}) {
        button->setAutoDefault(false);
    }

    auto* edits = new QGridLayout;
    edits->addWidget(replace_, 0, 0);
    edits->addWidget(add_, 0, 1);
    edits->addWidget(delete_, 0, 2);
    edits->addWidget(keyCode_, 1, 0, 1, 2);
    edits->addWidget(key_, 1, 2);
    edits->addWidget(actions_, 2, 0, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(edits);
    layout->addWidget(appButtons_);
    layout->addWidget(penSkip_);
    layout->addLayout(ButtonRow({ok_, cancel}));
}

// The key code goes last because only it can be refused. The other four values are in the model by
// then, even when the result is false.
bool KeySettingsDialogView::ReadControls() {
    model_.actionIndex = actions_->currentIndex();
    model_.useAppButtons = appButtons_->isChecked();
    model_.penSkipGuard = penSkip_->isChecked();
    model_.selection = list_->currentRow();
    return model_.TakeKeyCodeText(FromQString(keyCode_->text()));
}

// Rebuilds the whole list, since the work may have added, changed or removed lines. The selection
// is set after the lines exist; a selection of -1 leaves no row current.
void KeySettingsDialogView::WriteControls() {
    list_->clear();
    for (const std::u16string& line : model_.Lines()) list_->addItem(ToQString(line));
    list_->setCurrentRow(model_.selection);
    keyCode_->setText(QString::number(model_.keyCode));
    actions_->setCurrentIndex(model_.actionIndex);
    appButtons_->setChecked(model_.useAppButtons);
    penSkip_->setChecked(model_.penSkipGuard);
}

void KeySettingsDialogView::Run(void (KeySettingsDialog::*work)()) {
    // On a refused key code neither the work nor the refill happens, so the typed text stays in
    // the edit to be corrected.
    if (!ReadControls()) return;
    (model_.*work)();
    WriteControls();
}

void KeySettingsDialogView::accept() {
    // With a refused key code the dialog stays open.
    if (ReadControls()) QDialog::accept();
}

}  // namespace dorimo
