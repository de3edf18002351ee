#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// The new-picture dialog "新規作成": the width and height of a blank picture, each picked from
// a list or typed (up to 4 characters).
class NewPictureDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"新規作成");
    static constexpr ScreenText kSizeLabel = Tr(u"画像サイズ");
    static constexpr const char16_t* kTimes = u"X";
    static constexpr ScreenText kBadSize =
        Tr(u"画像サイズが無効です。1x1～2000x2000迄を指定して下さい");
    static constexpr std::size_t kMaxDigits = 4;
    static constexpr int kMaxSide = 2000;
    static constexpr std::array<const char16_t*, 10> kSizes = {
        u"16", u"32", u"64", u"100", u"150", u"200", u"240", u"320", u"480", u"640"};

    NewPictureDialog(Host& host, std::u16string widthText, std::u16string heightText)
        : widthText(std::move(widthText)), heightText(std::move(heightText)), host_(host) {}

    // OK: each side is the number its text starts with (0 when it starts with no digit); a side
    // outside 1..2000 is refused with kBadSize and keeps the dialog open.
    bool Ok();

    std::u16string widthText;
    std::u16string heightText;
    int newWidth = 0;  // set by Ok
    int newHeight = 0;

  private:
    Host& host_;
};

}  // namespace dorimo
