/*
 * Keeps two field values in the chosen unit and works out the picture's new size from them and the
 * present size. The setters clamp what is typed and, while the aspect is kept, derive the other
 * side; Ok checks the resulting pixels, not the raw values.
 */
#include "dialogs/ResizeDialog.h"

#include <algorithm>
#include <cstdint>

namespace dorimo {
namespace {

// a × b / c rounded to the nearest whole number, in 64 bits.
int Scaled(std::int64_t a, std::int64_t b, std::int64_t c) {
    if (c <= 0) return 0;
    // Doubling keeps the half: 50 percent of 333 is (33300 + 100) / 200 = 167. The cap comes
    // before the cast, so the result fits an int.
    return static_cast<int>(
        std::min<std::int64_t>((a * b * 2 + c) / (c * 2), ResizeDialog::kMaxValue));
}

}  // namespace

ResizeDialog::ResizeDialog(Host& host, int width, int height)
    : host_(host),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      widthValue_(width_),
      heightValue_(height_) {}

int ResizeDialog::Pixels(int value, int size) const {
    return unit_ == Unit::Pixels ? value : Scaled(size, value, 100);
}

int ResizeDialog::ValueFor(int pixels, int size) const {
    return unit_ == Unit::Pixels ? pixels : Scaled(pixels, 100, size);
}

int ResizeDialog::InProportion(int value, int side, int otherSide) const {
    if (unit_ == Unit::Percent) return value;
    // A 1000 × 10 picture set 20 wide would get height 0; it gets 1 instead.
    return std::max(Scaled(value, otherSide, side), value > 0 ? 1 : 0);
}

void ResizeDialog::SetWidthValue(int value) {
    widthValue_ = std::clamp(value, 0, kMaxValue);
    if (keepAspect_) heightValue_ = InProportion(widthValue_, width_, height_);
}

void ResizeDialog::SetHeightValue(int value) {
    heightValue_ = std::clamp(value, 0, kMaxValue);
    if (keepAspect_) widthValue_ = InProportion(heightValue_, height_, width_);
}

void ResizeDialog::SetUnit(Unit unit) {
    if (unit == unit_) return;
    // Both sizes must be taken before unit_ changes, because Pixels reads the values in the
    // current unit.
    const int width = NewWidth(), height = NewHeight();
    unit_ = unit;
    widthValue_ = ValueFor(width, width_);
    heightValue_ = ValueFor(height, height_);
}

void ResizeDialog::SetKeepAspect(bool keep) {
    keepAspect_ = keep;
    if (keep) SetWidthValue(widthValue_);
}

int ResizeDialog::NewWidth() const {
    return Pixels(widthValue_, width_);
}

int ResizeDialog::NewHeight() const {
    return Pixels(heightValue_, height_);
}

bool ResizeDialog::Ok() {
    const int width = NewWidth(), height = NewHeight();
    const bool valid = width >= 1 && width <= kMaxSide && height >= 1 && height <= kMaxSide;
    if (!valid) {
        host_.ShowMessage(NewPictureDialog::kBadSize, MessageButtons::Ok, MessageIcon::Warning);
    }
    return valid;
}

}  // namespace dorimo
