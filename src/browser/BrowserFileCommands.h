#pragma once

#include <optional>
#include <string>

#include "browser/BrowserFront.h"
#include "browser/FileCommandSite.h"
#include "mail/Dialup.h"

namespace dorimo {

// The icon bar's commands on the browser: DEL to NEW run on the file selected in the shown
// folder, and most stop when there is none; where a command gives a name, the browser refills
// its list, selects that name and shows it. PRINT goes to the window around the browser, MAIL
// opens the send-mail dialog over `dialup`.
class BrowserFileCommands {
  public:
    BrowserFileCommands(FileCommandSite& site, BrowserFront& front, Dialup& dialup)
        : site_(site), front_(front), dialup_(dialup) {}

    // Runs the command of icon 1 (DEL) to 11 (NEW); other icons do nothing.
    void Run(int icon);

  private:
    // The list refilled with `name` selected and shown, when the command gave one.
    void Finish(const std::optional<std::u16string>& name);
    // The send-mail dialog on the file `path`; its mail settings go back into the record.
    void MailSelected(const std::u16string& path);

    FileCommandSite& site_;
    BrowserFront& front_;
    Dialup& dialup_;
};

}  // namespace dorimo
