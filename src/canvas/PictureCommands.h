#pragma once

#include "canvas/CanvasToolbar.h"
#include "picture/Picture.h"
#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// The commands of the canvas menu's "画像": turns, flips and a new size of the whole picture.
enum class PictureCommand { TurnLeft, TurnRight, Mirror, UpsideDown, Resize };

// Runs them on an editable picture: each is one undo step (a turn keeps no pixels, a resize the
// whole picture as it was), keeps a palette picture on its palette and marks the picture as
// changed.
class PictureCommands {
  public:
    static constexpr ScreenText kMenu = Tr(u"画像");
    static constexpr ScreenText kTurnLeft = Tr(u"左に90°回転");
    static constexpr ScreenText kTurnRight = Tr(u"右に90°回転");
    static constexpr ScreenText kMirror = Tr(u"左右反転");
    static constexpr ScreenText kUpsideDown = Tr(u"上下反転");
    static constexpr ScreenText kResize = Tr(u"サイズ変更...");

    PictureCommands(Host& host, Picture& picture, CanvasToolbar& toolbar)
        : host_(host), picture_(picture), toolbar_(toolbar) {}

    // RefreshAll after a change (the picture may have another size now); Handled when nothing
    // changed.
    ActionResult Run(PictureCommand command);

  private:
    ActionResult TurnBy(Turn turn);
    ActionResult Resize();
    ActionResult Changed();

    Host& host_;
    Picture& picture_;
    CanvasToolbar& toolbar_;
};

}  // namespace dorimo
