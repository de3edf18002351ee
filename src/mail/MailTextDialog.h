#pragma once

#include <string>

#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// The subject and body editor (title "テキスト編集"). The view limits the edits and returns
// both texts on OK; "？" shows the date codes.
class MailTextDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"テキスト編集");
    static constexpr std::size_t kSubjectLimit = 254;
    static constexpr std::size_t kBodyLimit = 1024;

    MailTextDialog(std::u16string subject, std::u16string body)
        : subject(std::move(subject)), body(std::move(body)) {}

    // Button "？".
    static void ShowHelp(Host& host);

    std::u16string subject;
    std::u16string body;
};

}  // namespace dorimo
