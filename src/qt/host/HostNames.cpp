/*
 * Turns paths that Qt gives as QString back into the host's own names, part by part, asking the
 * file system about parts whose decoding lost bytes. HostPathQtChose does this work; the dialog
 * and handheld-path functions build on it and pass on its empty result as a refusal to pick a
 * file.
 */
#include "qt/host/HostNames.h"

#include <dirent.h>

#include <QFile>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

#include "platform/DevicePaths.h"
#include "platform/Utf8.h"
#include "qt/host/QtHost.h"

namespace dorimo {
namespace {

// The names in `folder` that Qt shows as `shown`.
std::vector<std::string> EntriesShownAs(const std::string& folder, const QString& shown) {
    std::vector<std::string> alike;
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(folder.c_str()), closedir);
    // A folder that cannot be opened counts as having no matching entry, so the caller keeps the
    // part as typed.
    if (!entries) return alike;
    while (const dirent* entry = readdir(entries.get())) {
        if (QFile::decodeName(entry->d_name) == shown) alike.emplace_back(entry->d_name);
    }
    return alike;
}

}  // namespace

std::optional<std::u16string> HostPathQtChose(const QString& path) {
    std::string host;
    // Each part is looked up in the folder resolved so far, under its real bytes. Empty parts are
    // skipped: "/a//b/" becomes "/a/b", and "/" alone leaves host empty until the return.
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        const std::string folder = host.empty() ? "/" : host;
        std::string name = QFile::encodeName(part).toStdString();
        // Only a part with U+FFFD can stand for a name that is not UTF-8.
        if (part.contains(QChar::ReplacementCharacter)) {
            const std::vector<std::string> alike = EntriesShownAs(folder, part);
            if (alike.size() > 1) return std::nullopt;
            if (alike.size() == 1) name = alike.front();
        }
        host += '/' + name;
    }
    return FromHostName(host.empty() ? "/" : host);
}

std::optional<std::u16string> FileTheDialogChose(QFileDialog& dialog) {
    const QStringList selected = dialog.selectedFiles();
    std::optional<std::u16string> chosen =
        selected.isEmpty() ? std::nullopt : HostPathQtChose(selected.constFirst());
    // An empty selection ends in this warning too.
    if (!chosen) {
        QMessageBox::warning(&dialog, dialog.windowTitle(), ToQString(kNamesReadAlike));
    }
    return chosen;
}

std::optional<std::u16string> DevicePathQtChose(const QString& path) {
    const std::optional<std::u16string> chosen = HostPathQtChose(path);
    const std::optional<std::string> host = chosen ? ToHostName(*chosen) : std::nullopt;
    if (!host) return std::nullopt;
    return devicepaths::ToDeviceAnywhere(*host);
}

std::optional<QString> DroppedFile(const QMimeData& data) {
    // Of several dragged URLs, the first alone counts.
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty()) return std::nullopt;
    return urls.front().isLocalFile() ? urls.front().toLocalFile() : urls.front().toString();
}

}  // namespace dorimo
