/*
 * Edits the list of registered folders through a TargetFoldersDialog model while a scan for
 * further folders runs. The arrow buttons share Run(), which hands the selections to the model,
 * calls one of its methods and rewrites the registered list. A timer asks the model about the scan
 * until it is done, and then the candidate list is filled once. The model changes with each arrow
 * press, so OK merely closes the dialog.
 */
#include "qt/dorimo/TargetFoldersDialogView.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Translation.h"
#include "qt/dorimo/ButtonRow.h"
#include "qt/host/QtHost.h"

namespace dorimo {
namespace {

constexpr int kScanPollMilliseconds = 50;

}  // namespace

TargetFoldersDialogView::TargetFoldersDialogView(TargetFoldersDialog& model, QWidget* parent)
    : QDialog(parent),
      model_(model),
      registered_(new QListWidget(this)),
      candidates_(new QListWidget(this)),
      earlier_(new QPushButton(QString::fromUtf16(u"↑"), this)),
      later_(new QPushButton(QString::fromUtf16(u"↓"), this)),
      register_(new QPushButton(QString::fromUtf16(u"↑"), this)),
      remove_(new QPushButton(QString::fromUtf16(u"↓"), this)),
      poll_(new QTimer(this)) {
    setWindowTitle(ToQString(TargetFoldersDialog::kTitle));
    // The four arrows stay small so that the dialog fits the handheld's width.
    for (QPushButton* arrow : {earlier_, later_, register_, remove_}) arrow->setFixedWidth(40);
    candidates_->addItem(QStringLiteral("…"));
    // Being disabled also marks the list as unfilled: Run() then takes no candidate, so the "…"
    // cannot reach the model as a folder name.
    candidates_->setEnabled(false);
    WriteRegistered();

    connect(earlier_, &QPushButton::clicked, this,
            [this] { Run(&TargetFoldersDialog::MoveEarlier); });
    connect(later_, &QPushButton::clicked, this, [this] { Run(&TargetFoldersDialog::MoveLater); });
    connect(register_, &QPushButton::clicked, this,
            [this] { Run(&TargetFoldersDialog::Register); });
    connect(remove_, &QPushButton::clicked, this, [this] { Run(&TargetFoldersDialog::Remove); });
    connect(poll_, &QTimer::timeout, this, [this] {
        if (model_.PollScan()) WriteCandidates();
    });
    poll_->start(kScanPollMilliseconds);
    auto* ok = new QPushButton(ToQString(Tr(u"OK")), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(ToQString(TargetFoldersDialog::kListLabel), this), 0, 0);
    top->addWidget(earlier_, 0, 1);
    top->addWidget(later_, 0, 2);
    auto* middle = new QHBoxLayout;
    middle->addStretch();
    middle->addWidget(register_);
    middle->addWidget(remove_);
    middle->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(registered_, 1);
    layout->addLayout(middle);
    layout->addWidget(candidates_, 1);
    layout->addLayout(ButtonRow({ok}));
}

void TargetFoldersDialogView::Run(void (TargetFoldersDialog::*work)()) {
    // The row is -1 when nothing is selected, and the candidate below is then an empty string; the
    // model's methods have to cope with both.
    model_.registeredIndex = registered_->currentRow();
    const QListWidgetItem* candidate =
        candidates_->isEnabled() ? candidates_->currentItem() : nullptr;
    model_.candidate = candidate != nullptr ? FromQString(candidate->text()) : std::u16string();
    (model_.*work)();
    // The candidate list is not rewritten here and keeps its selection.
    WriteRegistered();
}

void TargetFoldersDialogView::WriteRegistered() {
    registered_->clear();
    for (const std::u16string& folder : model_.Registered())
        registered_->addItem(ToQString(folder));
    // clear() dropped the selection, so it is set again from the model's index as the method left
    // it. If that index went from 2 to 1, row 1 is selected, and the next press of the arrow acts
    // on that row.
    registered_->setCurrentRow(model_.registeredIndex);
}

void TargetFoldersDialogView::WriteCandidates() {
    // The scan is done, so polling ends here; a later tick would otherwise ask the model again.
    poll_->stop();
    candidates_->clear();
    for (const std::u16string& folder : model_.Candidates())
        candidates_->addItem(ToQString(folder));
    // From here on Run() passes the selected candidate to the model.
    candidates_->setEnabled(true);
}

}  // namespace dorimo
