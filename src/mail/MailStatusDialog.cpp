/*
 * Ties a window to one mail session: opening starts it, and its end leads back to Close.
 */
#include "mail/MailStatusDialog.h"

namespace dorimo {

MailStatusDialog::MailStatusDialog(Host& host, MailJob job)
    : host_(host), session_(host, std::move(job)) {
    session_.SetEnded([this] { host_.PostClose(*this); });
}

void MailStatusDialog::Open() {
    session_.Start();
}

void MailStatusDialog::Close() {
    if (closed_) return;
    // Set before session_.Close(), so a nested call returns at once.
    closed_ = true;
    session_.Close();
    if (closeWindow_) closeWindow_();
}

void MailStatusDialog::OnCloseRequest() {
    Close();
}

}  // namespace dorimo
