#pragma once

#include <QIcon>

namespace dorimo {

// The pen editor's icon, drawn at build time.
QIcon ProgramIcon();

}  // namespace dorimo
