#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "filecommands/NameCodes.h"
#include "picture/Picture.h"
#include "platform/Host.h"
#include "platform/Translation.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

// The browser's file commands on the file `name` in the folder `folder` (ending in "\"), without
// the browser itself: each asks and reports through the host and says what the browser does
// afterwards. Where a command gives a name, the browser refills its list, selects that name and
// shows it (its finish step); nothing means the list and the selection stay as they were.

inline constexpr ScreenText kDeleteQuestion = Tr(u"%sを削除しますか？");
inline constexpr ScreenText kDeleteFailed = Tr(u"ファイルの削除に失敗しました");
inline constexpr ScreenText kRenameFailed = Tr(u"名前の変更に失敗しました");
inline constexpr ScreenText kNoFolders = Tr(u"使用フォルダが設定されていません");
inline constexpr ScreenText kMoveFailed = Tr(u"ファイルの移動に失敗しました");
inline constexpr ScreenText kNoProgram = Tr(u"起動するアプリケーションを設定して下さい");
inline constexpr ScreenText kCreateFailed = Tr(u"イメージの作成に失敗しました");
inline constexpr ScreenText kNoBeamProgram = Tr(u"bluetooth-sendto がインストールされていません");
inline constexpr ScreenText kBeamFailed = Tr(u"bluetooth-sendto を起動できませんでした");

// DEL: asks, then moves the file to the desktop Trash (deleting it only where no trash can be
// had); an encrypted picture's deciphered copy goes with it. Gives the deleted name, which then
// selects nothing.
std::optional<std::u16string> DeleteSelected(Host& host, std::u16string_view folder,
                                             std::u16string_view name);

// NAME: the rename dialog with the rules' proposal; the file gets the name given there, never
// over another file and never outside its folder. Gives the new name.
std::optional<std::u16string> RenameSelected(Host& host, std::u16string_view folder,
                                             std::u16string_view name,
                                             const SettingsRecord& settings);

// MOVE: the move dialog over every registered folder (none registered is said first, even
// with no file selected). Gives the moved name, which no longer is in the folder.
std::optional<std::u16string> MoveSelected(Host& host, std::u16string_view folder,
                                           std::u16string_view name,
                                           const SettingsRecord& settings);

// OPEN: starts the stored program on the file (a stored text of fewer than 3 characters is said
// first, even with no file selected). Whether the program started is not reported.
void OpenSelected(Host& host, std::u16string_view folder, std::u16string_view name,
                  const SettingsRecord& settings);

// BEAM: sends the file with bluetooth-sendto; says so when that is not installed or did not
// start, and nothing once it runs.
void BeamSelected(Host& host, std::u16string_view folder, std::u16string_view name);

// The program dialog: the programs of the application folders, the stored one in the field; on
// OK the full path is stored. True when the record changed (the caller saves it).
bool ChooseProgram(Host& host, SettingsRecord& settings);

// NEW: the new-picture dialog (240 × 320 proposed on every screen), then a white JPEG named by
// `now` ("%.4d%.2d%.2d_%.2d%.2d%.2d.jpg") in the folder, never over another file. Refused
// without a folder. Gives the new name.
std::optional<std::u16string> NewPicture(Host& host, std::u16string_view folder,
                                         const LocalTime& now);

// The name NEW gives a picture made at `now`, with `extension` (".jpg" for NEW itself).
std::u16string NewPictureName(const LocalTime& now, std::u16string_view extension);

// Ctrl+V in the browser: the clipboard's picture as a new PNG in the folder, named like NEW's
// pictures with ".png" (and "_2", "_3", … before it when another file has the name: never over
// another file). Refused without a folder. Gives the new name, or says why there is none.
std::optional<std::u16string> PastePicture(Host& host, std::u16string_view folder,
                                           const Picture& picture, const LocalTime& now);

}  // namespace dorimo
