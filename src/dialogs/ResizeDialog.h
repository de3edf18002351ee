#pragma once

#include "dialogs/NewPictureDialog.h"
#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// The canvas's "サイズ変更" dialog: the picture's new width and height, in pixels or in percent
// of the present size; while the aspect is kept (at first it is), setting one side sets the
// other in proportion. The sides a new picture may have are the sides a resize may give.
class ResizeDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"サイズ変更");
    static constexpr ScreenText kWidthLabel = Tr(u"幅");
    static constexpr ScreenText kHeightLabel = Tr(u"高さ");
    static constexpr ScreenText kPixels = Tr(u"ピクセル");
    static constexpr ScreenText kPercent = Tr(u"パーセント");
    static constexpr ScreenText kKeepAspect = Tr(u"縦横比を保持する");
    static constexpr int kMaxSide = NewPictureDialog::kMaxSide;
    // What a field takes: a percent may reach past 2000 pixels only to be refused at OK.
    static constexpr int kMaxValue = 99999;

    enum class Unit { Pixels, Percent };

    // The picture's present size.
    ResizeDialog(Host& host, int width, int height);

    // The values shown, in the unit chosen.
    int widthValue() const { return widthValue_; }
    int heightValue() const { return heightValue_; }
    Unit unit() const { return unit_; }
    bool keepAspect() const { return keepAspect_; }
    void SetWidthValue(int value);
    void SetHeightValue(int value);
    // Shows the size in the other unit.
    void SetUnit(Unit unit);
    // Turned on again, the height follows the width.
    void SetKeepAspect(bool keep);

    // The size the values give, each side rounded to the nearest pixel.
    int NewWidth() const;
    int NewHeight() const;
    // OK: a size outside 1 × 1 to 2000 × 2000 is refused with the new picture's message and
    // keeps the dialog open.
    bool Ok();

  private:
    int Pixels(int value, int size) const;
    int ValueFor(int pixels, int size) const;
    // The value of the other side that keeps the aspect, for `value` of the side `side` pixels
    // long: the same percent, or pixels in proportion (at least one while `value` is not 0).
    int InProportion(int value, int side, int otherSide) const;

    Host& host_;
    const int width_;
    const int height_;
    int widthValue_;
    int heightValue_;
    Unit unit_ = Unit::Pixels;
    bool keepAspect_ = true;
};

}  // namespace dorimo
