/*
 * Builds a small fixed-size about window whose OK button closes it. The widgets start without a
 * parent; setLayout() hands them to the dialog, which then deletes them.
 */
#include "qt/carrow/AboutDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/carrow/CarrowLook.h"

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setFont(DialogFont());

    auto* icon = new QLabel;
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    // CARROW_VERSION has to be a string literal, since it is joined to the text at compile time.
    auto* name = new QLabel(QStringLiteral("Carrow ﾊﾞｰｼﾞｮﾝ " CARROW_VERSION));
    name->setObjectName("programName");
    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(new QLabel(QStringLiteral("dorimo のインストーラ")));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text);
    top->addStretch();
    top->addWidget(buttons, 0, Qt::AlignTop);
    setLayout(top);
    // Comes after setLayout(), because the size hint is worked out from the layout.
    setFixedSize(sizeHint());
}
