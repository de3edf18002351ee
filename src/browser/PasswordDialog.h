#pragma once

#include <string>

#include "platform/Host.h"

namespace dorimo {

// "Password": one hidden edit of at most 13 characters; shows the password given and returns
// the edit's text on OK.
class PasswordDialog final : public DialogModel {
  public:
    static constexpr const char16_t* kTitle = u"Password";
    static constexpr std::size_t kMaxLength = 13;

    std::u16string password;
};

}  // namespace dorimo
