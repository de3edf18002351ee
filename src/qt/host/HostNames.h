#pragma once

#include <QFileDialog>
#include <QMimeData>
#include <QString>

#include <optional>
#include <string>

#include "platform/Translation.h"

namespace dorimo {

// Qt's file dialogs and URLs know host names only through QFile::decodeName, which turns every
// byte that is not UTF-8 into U+FFFD, so that a path Qt gives may read like several files. The
// wide form (FromHostName) of the one file an absolute path stands for: where a part with U+FFFD
// is the name of exactly one entry, that entry's own bytes; a part no entry reads as is taken as
// typed (a new name). Nothing when several entries read alike: no file is picked for another.
std::optional<std::u16string> HostPathQtChose(const QString& path);

// The handheld path (devicepaths::ToDeviceAnywhere) of the file a Qt path stands for, also one
// outside every mapped place; nothing where HostPathQtChose gives nothing.
std::optional<std::u16string> DevicePathQtChose(const QString& path);

// The file a drag brings, as a path for DevicePathQtChose (a URL of no local file as it is
// written, which names no file); nothing when it brings no URL.
std::optional<QString> DroppedFile(const QMimeData& data);

// What a file dialog says when HostPathQtChose gives nothing.
inline constexpr ScreenText kNamesReadAlike =
    Tr(u"同じ名前に見えるファイルが複数あるため、このファイルは選べません");

// The file a file dialog is being accepted with (HostPathQtChose of its first selection);
// nothing, after kNamesReadAlike over the dialog, for one whose name reads like several: the
// dialog then stays open for another choice.
std::optional<std::u16string> FileTheDialogChose(QFileDialog& dialog);

}  // namespace dorimo
