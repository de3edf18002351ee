#pragma once

#include <string>
#include <string_view>

#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// The rename dialog "Rename": the new name of a file, proposed by the caller.
class RenameDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"Rename");

    RenameDialog(Host& host, std::u16string_view proposal) : newName(proposal), host_(host) {}

    // OK: refuses, with a message, a name that is empty, an extension alone or not one plain file
    // name (a folder separator, "..", a control character); false keeps the dialog open.
    bool Ok();

    // A name that is more than an extension alone: an empty rename rule gives ".jpg", which would
    // hide the picture and say nothing of it.
    static bool HasName(std::u16string_view name);
    // What OK accepts.
    static bool Accepts(std::u16string_view name);

    std::u16string newName;

  private:
    Host& host_;
};

}  // namespace dorimo
