#pragma once

#include <QSize>
#include <optional>
#include <string_view>

class QWidget;

namespace dorimo {

// How large the handheld's layouts are drawn on the desktop: the whole number of screen pixels
// per layout pixel that makes a window `layoutHeight` high about half as high as the screen,
// and 1 on a screen too small for 2.
int LayoutScaleFor(int screenHeight, int layoutHeight);

// Sets the scale the application draws at (QT_SCALE_FACTOR) before it is made: `forced` (the
// command line's --scale), else what the user set in QT_SCALE_FACTOR stands, else the scale for
// the primary screen, looked at through an application made and ended for the purpose. Whole
// numbers keep every pixel of the layouts crisp.
void ChooseLayoutScale(int& argc, char** argv, std::optional<int> forced, int layoutHeight);

// A window's size and place as the desktop remembers them under `key` ("browser-window"): put
// back when they were remembered at the scale in force, else the window takes `layout`.
void PlaceWindow(QWidget& window, std::string_view key, QSize layout);
void RememberPlace(const QWidget& window, std::string_view key);

// F11: the window fills the screen, or comes back from it.
void ToggleFullScreen(QWidget& window);

}  // namespace dorimo
