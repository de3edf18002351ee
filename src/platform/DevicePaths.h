#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dorimo {

// The handheld's paths ("\My Documents\a.jpg", backslashes, folders ending in "\") are kept as
// they are inside the program, so that settings, pen files and encrypted pictures stay
// byte-compatible with the handheld. These functions place them on the Linux host:
//   "\"                 the storage root: --root, else $DORIMO_ROOT, else the home folder
//   "\Name\" of a card  removable media at /media/$USER/Name or /run/media/$USER/Name
//   ProgramFolder()     the program's own folder: its settings file in the XDG config folder,
//                       its "pen\" and "palette\" folders in the XDG data folder
//   "\windows\"         the private runtime folder for fixed temporary files
//   "\:host\a\b"       the host's /a/b, for a file of the desktop's outside every other place
//   "\My Documents\"    the storage root's own "My Documents" when it has one, else the desktop's
//                       pictures folder (PicturesFolder), so that the folder registered at first
//                       shows the user's pictures
namespace devicepaths {

// Replaces the storage root for this process (the --root option).
void SetStorageRoot(const std::filesystem::path& root);
std::filesystem::path StorageRoot();

// The program's own folder in handheld form, ending in "\".
std::u16string ProgramFolder();

// The host path of a handheld path; handheld paths are absolute ("\..."), and ".." never
// leaves the storage root. Empty for a path with a name that stands for no host name (see
// ToHostName), which so reaches no file rather than another one.
std::filesystem::path ToHost(std::u16string_view devicePath);
// The handheld form of a host path below one of the mapped places, or empty if it lies elsewhere.
std::u16string ToDevice(const std::filesystem::path& hostPath);
// The same for any host path: one elsewhere in "\:host\" form. For files the desktop hands
// over (a file dialog's, a dropped one), which may lie anywhere.
std::u16string ToDeviceAnywhere(const std::filesystem::path& hostPath);

// The desktop's pictures folder (UserDirs.h), read afresh each time: the user may move it.
std::filesystem::path PicturesFolder();
// Makes the folder, with its parents, when it is "\My Documents\" and missing: on a fresh home
// the pictures folder may not exist yet, and saving into the folder registered at first must not
// fail for that. Any other folder is left as it is.
void MakeDocumentsFolder(std::u16string_view folder);

// Host folders behind the program's own folder and "\windows\"; created on first use
// (the runtime folder with mode 0700).
std::filesystem::path ConfigFolder();
std::filesystem::path DataFolder();
std::filesystem::path RuntimeFolder();
// Whether a host path lies inside the runtime folder, where every file is owner-only.
bool InRuntimeFolder(const std::filesystem::path& hostPath);

}  // namespace devicepaths
}  // namespace dorimo
