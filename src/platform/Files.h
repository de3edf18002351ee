#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dorimo {

// Times as the handheld keeps them: 100-nanosecond ticks since 1601-01-01 UTC.
struct FileTimes {
    std::int64_t creation = 0;
    std::int64_t lastAccess = 0;
    std::int64_t lastWrite = 0;
    friend bool operator==(const FileTimes&, const FileTimes&) = default;
};

// Attribute bits with the handheld's values.
enum FileAttribute : std::uint32_t {
    kAttributeReadOnly = 0x01,
    kAttributeHidden = 0x02,
    kAttributeDirectory = 0x10,
    kAttributeNormal = 0x80,
    kAttributeTemporary = 0x100,
};

// A descriptor open for reading on a regular host file, or -1 with errno set: anything else (a
// FIFO, a device, a socket, a folder) is refused before it is opened, so nothing blocks on it.
int OpenHostFileForReading(const std::filesystem::path& file);

// An open file on the host, named by its handheld path; closed when destroyed.
class File {
  public:
    // Regular files only (see OpenHostFileForReading). Files are written through ReplaceFile.
    static File OpenForReading(std::u16string_view devicePath);

    File() = default;
    File(File&&) noexcept;
    File& operator=(File&&) noexcept;
    ~File();

    bool IsOpen() const { return fd_ >= 0; }
    // Reads up to `count` bytes; fewer at the end of the file, 0 at the end or on an error.
    std::size_t Read(void* into, std::size_t count);
    bool Seek(std::int64_t position);
    std::int64_t Position() const;
    std::int64_t Size() const;          // -1 when unknown
    std::uint32_t Permissions() const;  // the permission bits, 0 when unknown
    // Closes now; false when it was not open.
    bool Close();

  private:
    explicit File(int fd) : fd_(fd) {}
    int fd_ = -1;
};

struct FoundFile {
    std::u16string name;  // the name only, no folder
    std::uint32_t attributes = 0;
    std::int64_t size = 0;
    FileTimes times;
};

// Walks the entries of one folder that match a pattern such as "\My Documents\*.jpg" ('*' and
// '?' wildcards, matched case-insensitively as on the handheld). "." and ".." are not reported.
// Names are given in their wide form (FromHostName), which leads back to exactly their bytes.
class FileFinder {
  public:
    explicit FileFinder(std::u16string_view devicePattern);
    ~FileFinder();
    FileFinder(const FileFinder&) = delete;
    FileFinder& operator=(const FileFinder&) = delete;

    // The next match, or nothing when the folder is exhausted or cannot be read.
    std::optional<FoundFile> Next();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// One pass over a folder for listings of many files: each entry's host name as the directory
// holds it, and the size and last-write time only of the entries the caller asks about, read
// beside the open folder. No memory is taken per entry.
class FolderScan {
  public:
    explicit FolderScan(std::u16string_view deviceFolder);
    ~FolderScan();
    FolderScan(const FolderScan&) = delete;
    FolderScan& operator=(const FolderScan&) = delete;

    // The next entry's host name (never "." or ".."), valid until the next call; empty at the
    // end, or when the folder cannot be read.
    std::string_view Next();
    // The size and last-write time of the entry Next gave, through a link; nothing for a folder
    // (or a link to one) and for a broken link.
    struct SizeAndTime {
        std::int64_t size;
        std::int64_t lastWrite;
    };
    std::optional<SizeAndTime> Stat() const;

  private:
    int folder_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t filled_ = 0;
    std::size_t at_ = 0;
    const char* name_ = nullptr;
    unsigned char type_ = 0;
};

// FileExists is true for anything that is not a folder.
bool FileExists(std::u16string_view devicePath);
bool FolderExists(std::u16string_view devicePath);
bool CreateFolder(std::u16string_view devicePath);
bool DeleteFile(std::u16string_view devicePath);
// Moves or renames a file. Never replaces an existing target (that fails, as on the handheld);
// across file systems it copies completely and flushes before it deletes the source.
bool MoveFile(std::u16string_view fromDevicePath, std::u16string_view toDevicePath);

// File times. Linux keeps a birth time on most file systems but cannot set one: the creation
// time reads as the birth time (the last status change where there is none), and setting it is
// ignored; access and write times are read and set exactly. A zero time leaves that time as it is.
std::optional<FileTimes> GetFileTimes(std::u16string_view devicePath);
bool SetFileTimes(std::u16string_view devicePath, const FileTimes& times);
std::optional<std::int64_t> GetFileSize(std::u16string_view devicePath);

}  // namespace dorimo
