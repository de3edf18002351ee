#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "imagefiles/WritePicture.h"
#include "platform/Host.h"
#include "platform/Translation.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

using SaveFormat = PictureFormat;

// The save dialog "保存": which registered folder, which name, which format and, for JPEG,
// which quality. It only collects the values; the caller builds the path and writes the file.
class SaveDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"保存");
    static constexpr ScreenText kQualityLabel = Tr(u"品質：");
    static constexpr std::size_t kMaxNameLength = 30;
    static constexpr int kLowestQuality = 5;
    static constexpr std::array<const char16_t*, 6> kQualities = {u"5", u"6", u"7",
                                                                  u"8", u"9", u"10"};
    static constexpr ScreenText kNameTooLong = Tr(u"30 文字以内で入力してください。");
    static constexpr ScreenText kNoFolder = Tr(u"保存先のフォルダを選択してください。");
    static constexpr ScreenText kNoName = Tr(u"ファイル名を入力してください。");
    static constexpr ScreenText kBadName = Tr(u"ファイル名に使えない文字が含まれています。");

    // `path` is the picture's own path, from which folder, name and format are preselected; a
    // palette picture (`paletteCount` > 0) is offered GIF too.
    SaveDialog(Host& host, const SettingsRecord& settings, int paletteCount,
               std::u16string_view path);

    // The folder list in stored order, and the format list.
    const std::vector<std::u16string>& folders() const { return folders_; }
    const std::vector<std::u16string>& formats() const { return formats_; }
    // The quality list is enabled only while the format is JPEG.
    bool QualityEnabled() const { return formatIndex == 0; }

    // A new selection in the format list.
    void SelectFormat(int index) { formatIndex = index; }
    // OK: refuses, with a message, a name that is too long, empty or not a plain file name,
    // and a missing folder; false keeps the dialog open.
    bool Ok();

    // What the values mean once OK went through.
    SaveFormat Format() const { return FormatFor(formatIndex, paletteCount_); }
    int Quality() const { return qualityIndex + kLowestQuality; }
    // The chosen folder and name with the format's extension: "%s%s.jpg", ".gif" or ".bmp".
    std::u16string TargetPath() const;

    // Format list entry → format: 0 JPEG; 1 GIF on a palette picture, else BMP; 2 BMP; any
    // other value GIF.
    static SaveFormat FormatFor(int formatIndex, int paletteCount);
    // The quality list's entry for a remembered quality: "8" when none is remembered (below 5).
    static int QualityIndexFor(int rememberedQuality);
    // Whether a name (without folder and extension) names one file in the chosen folder: one a
    // host file can have (ToHostName), with no folder separator, "..", control character or
    // `: * ? " < > |`.
    static bool IsPlainFileName(std::u16string_view name);

    int folderIndex = -1;
    std::u16string name;
    int formatIndex = -1;
    int qualityIndex = -1;

  private:
    Host& host_;
    int paletteCount_;
    std::vector<std::u16string> folders_;
    std::vector<std::u16string> formats_;
};

}  // namespace dorimo
