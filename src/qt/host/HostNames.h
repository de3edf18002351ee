#pragma once

#include <QString>

#include <optional>
#include <string>

namespace dorimo {

// Qt's file dialogs and URLs know host names only through QFile::decodeName, which turns every
// byte that is not UTF-8 into U+FFFD, so that a path Qt gives may read like several files. The
// wide form (FromHostName) of the one file an absolute path stands for: where a part with U+FFFD
// is the name of exactly one entry, that entry's own bytes; a part no entry reads as is taken as
// typed (a new name). Nothing when several entries read alike: no file is picked for another.
std::optional<std::u16string> HostPathQtChose(const QString& path);

}  // namespace dorimo
