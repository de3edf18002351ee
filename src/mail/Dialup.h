#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dorimo {

// The dial-up layer the send-mail dialog needs: the named connections that can be dialled, the
// ones active now, dialling one by name and hanging it up.
class Dialup {
  public:
    virtual ~Dialup() = default;
    // Nothing when the list cannot be had.
    virtual std::optional<std::vector<std::u16string>> Entries() = 0;
    virtual std::optional<std::vector<std::u16string>> ActiveConnections() = 0;
    virtual bool Dial(const std::u16string& entry) = 0;
    virtual void HangUp(const std::u16string& entry) = 0;
};

// Names with a grave accent are the system's own and neither listed nor counted as online.
inline bool IsSystemConnectionName(std::u16string_view name) {
    return name.find(u'`') != std::u16string_view::npos;
}

}  // namespace dorimo
