#pragma once

namespace dorimo {

// The handheld's virtual-key code for a Qt key, as the key table stores it; 0 for keys that
// have none.
int VirtualKeyFor(int qtKey);

}  // namespace dorimo
