#pragma once

#include <chrono>
#include <filesystem>

#include "mail/Dialup.h"

namespace dorimo {

// Dial-up through NetworkManager's nmcli: the connections from `nmcli -t`, the active ones
// (loopback and bridges do not make the machine online), `connection up id NAME` to dial and
// `connection down id NAME` to hang up. Any failure of nmcli, NetworkManager missing included,
// is a failure of the call. Each run waits for nmcli within kRunLimit.
class NetworkManagerDialup final : public Dialup {
  public:
    static constexpr std::chrono::seconds kRunLimit{90};

    // `nmcli` is the program to run ("nmcli" is looked up in PATH).
    explicit NetworkManagerDialup(std::filesystem::path nmcli = "nmcli")
        : nmcli_(std::move(nmcli)) {}

    std::optional<std::vector<std::u16string>> Entries() override;
    std::optional<std::vector<std::u16string>> ActiveConnections() override;
    bool Dial(const std::u16string& entry) override;
    void HangUp(const std::u16string& entry) override;

  private:
    std::filesystem::path nmcli_;
};

}  // namespace dorimo
