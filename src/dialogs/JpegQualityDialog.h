#pragma once

#include "dialogs/SaveDialog.h"
#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// The JPEG quality of a file saved as JPEG through the desktop's file dialog, asked as the save
// dialog asks it: the list "5" to "10" beside "品質：", opening on the remembered quality (8 when
// none is).
class JpegQualityDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"JPEG の品質");

    explicit JpegQualityDialog(int rememberedQuality);

    // The quality the list's choice means, 5 to 10.
    int Quality() const { return qualityIndex + SaveDialog::kLowestQuality; }

    int qualityIndex = 0;
};

}  // namespace dorimo
