#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "mail/Dialup.h"

namespace dorimo {

// Dial-up through NetworkManager's nmcli: the connections from `nmcli -t`, the active ones
// (loopback and bridges do not make the machine online), `connection up id NAME` to dial and
// `connection down id NAME` to hang up. Any failure of nmcli, NetworkManager missing included,
// is a failure of the call. Each run waits for nmcli within kRunLimit, handling the window's
// messages meanwhile (`pump`, every kPumpInterval), so that the window never stops answering.
class NetworkManagerDialup final : public Dialup {
  public:
    static constexpr std::chrono::seconds kRunLimit{90};
    static constexpr std::chrono::milliseconds kPumpInterval{50};

    // `nmcli` is the program to run ("nmcli" is looked up in PATH); `pump` handles pending
    // window messages (Host::PumpMessages), or nothing.
    explicit NetworkManagerDialup(std::function<void()> pump = {},
                                  std::filesystem::path nmcli = "nmcli")
        : pump_(std::move(pump)), nmcli_(std::move(nmcli)) {}

    std::optional<std::vector<std::u16string>> Entries() override;
    std::optional<std::vector<std::u16string>> ActiveConnections() override;
    bool Dial(const std::u16string& entry) override;
    void HangUp(const std::u16string& entry) override;

  private:
    std::optional<std::vector<std::u16string>> Connections(bool active);
    bool Run(const std::vector<std::string>& arguments, std::string* output = nullptr);

    std::function<void()> pump_;
    std::filesystem::path nmcli_;
};

}  // namespace dorimo
