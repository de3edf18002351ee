#pragma once

#include <string>

#include "platform/Host.h"

namespace dorimo {

// A standard open or save dialog for a file. The host shows it; after OK, `path` is the chosen
// file (with `defaultExtension` added when the user typed a name without one).
class FileDialogModel : public DialogModel {
  public:
    enum class Mode { Open, Save };

    FileDialogModel(Mode mode, std::u16string defaultExtension, std::u16string path,
                    std::u16string filter)
        : mode(mode),
          defaultExtension(std::move(defaultExtension)),
          path(std::move(path)),
          filter(std::move(filter)) {}

    Mode mode;
    std::u16string defaultExtension;  // without the dot, e.g. "pen"
    std::u16string path;              // the name offered; the chosen path after OK
    // Pairs of description and pattern, each followed by '|', ended by one more '|':
    // "Pen Files (*.pen)|*.pen|All Files (*.*)|*.*||".
    std::u16string filter;
    bool overwritePrompt = true;
};

}  // namespace dorimo
