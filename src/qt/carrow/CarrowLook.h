#pragma once
// The fonts and bitmaps the installer's windows share.

#include <QFont>
#include <QIcon>
#include <QPixmap>

// The dialog font, proportional like the Windows dialog font.
QFont DialogFont();
// The title line: bold, 14 pixels, the fixed-pitch gothic face ("ＭＳ ゴシック" under Windows).
QFont TitleFont();
QPixmap BannerPixmap();
QIcon ProgramIcon();
