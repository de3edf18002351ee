/*
 * Turns the remembered quality into the list's initial choice.
 */
#include "dialogs/JpegQualityDialog.h"

namespace dorimo {

JpegQualityDialog::JpegQualityDialog(int rememberedQuality)
    : qualityIndex(SaveDialog::QualityIndexFor(rememberedQuality)) {}

}  // namespace dorimo
