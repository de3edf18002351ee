/*
 * Builds the about box entirely in its constructor: icon at the left, name and version beside it,
 * OK at the right. Widgets made here without a parent get the dialog as theirs once the layout is
 * set, so nothing needs deleting.
 */
#include "qt/carrow/AboutDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Translation.h"
#include "qt/carrow/CarrowLook.h"
#include "qt/host/QtHost.h"

using dorimo::FillIn;
using dorimo::ToQString;
using dorimo::Tr;

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(ToQString(Tr(u"ﾊﾞｰｼﾞｮﾝ情報")));
    setFont(DialogFont());

    auto* icon = new QLabel;
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    auto* name = new QLabel(ToQString(FillIn(Tr(u"Carrow ﾊﾞｰｼﾞｮﾝ %s"), u"" CARROW_VERSION)));
    name->setObjectName("programName");
    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(new QLabel(ToQString(Tr(u"dorimo のインストーラ"))));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text);
    top->addStretch();
    top->addWidget(buttons, 0, Qt::AlignTop);
    setLayout(top);
    // Comes after setLayout, because the size hint is worked out from the layout's contents and
    // the font.
    setFixedSize(sizeHint());
}
