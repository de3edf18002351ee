/*
 * Shows the subject's date codes in a message box.
 */
#include "mail/MailTextDialog.h"

#include "mail/SubjectCodes.h"

namespace dorimo {

void MailTextDialog::ShowHelp(Host& host) {
    host.ShowMessage(kSubjectCodesHelp, MessageButtons::Ok);
}

}  // namespace dorimo
