/*
 * Backs the encrypt and decrypt commands, which differ only in a direction value. The arguments go
 * through ReadPasswordArguments once, and Run then hands the files one after another to Transform
 * with the same password and host. Transform turns the host path into the handheld's form, checks
 * that the name suits the direction, refuses an existing target and leaves the ciphering to the
 * picture command. Errors are reported where they occur, and only exit codes travel back up.
 */
#include <filesystem>
#include <string>

#include "cli/CliCommand.h"
#include "cli/ConsoleHost.h"
#include "cli/PictureArguments.h"
#include "crypto/SecureWipe.h"
#include "filecommands/PictureCommands.h"
#include "imagefiles/EncryptedPicture.h"
#include "platform/Files.h"

namespace dorimo::cli {
namespace {

namespace fs = std::filesystem;

enum class Direction { Encrypt, Decrypt };

const char* NameOf(Direction direction) {
    return direction == Direction::Encrypt ? "encrypt" : "decrypt";
}

// One file; on failure the command's own message comes first.
int Transform(Host& host, const fs::path& file, const std::u16string& password,
              Direction direction) {
    const std::string command = NameOf(direction);
    // The call also moves the storage root to this file's folder. Both *path and the target
    // derived from it are resolved below that root, so it has to come first.
    const std::optional<std::u16string> path = PlaceFile(file);
    if (!path) return ReportError(command + ": cannot name " + Quoted(file));
    const bool encrypted = CountsAsEncrypted(*path);
    if (direction == Direction::Encrypt && encrypted) {
        return ReportError("encrypt: " + Quoted(file) + " is encrypted already");
    }
    if (direction == Direction::Decrypt && !encrypted) {
        return ReportError("decrypt: " + Quoted(file) + " does not end in .enc");
    }
    const std::u16string target =
        direction == Direction::Encrypt ? EncryptedPathFor(*path) : PlainPathFor(*path);
    // The handheld replaces an existing target; here nobody confirmed that, so nothing is lost.
    if (FileExists(target)) {
        return ReportError(command + ": " + Quoted(file) + ": the " +
                           (direction == Direction::Encrypt ? "encrypted" : "plain") +
                           " file exists already");
    }
    Picture scratch;  // parks the file times
    const CipherOutcome outcome = direction == Direction::Encrypt
                                      ? EncryptPictureFile(scratch, *path, target, password)
                                      : DecryptPictureFile(scratch, *path, target, password);
    return ReportCipherOutcome(host, outcome)
               ? kExitSuccess
               : ReportError(command + ": " + Quoted(file) + " is left as it was");
}

// A file that fails does not stop the rest: when the second of three fails, the first and third
// are still processed and the status ends as kExitFailure.
int Run(std::span<const std::string_view> arguments, Direction direction) {
    int status = kExitSuccess;
    auto parsed = ReadPasswordArguments(NameOf(direction), arguments, status);
    // The parser has already reported the problem and put the exit code in status.
    if (!parsed) return status;
    ConsoleHost host;
    for (const fs::path& file : parsed->files) {
        if (Transform(host, file, parsed->password, direction) != kExitSuccess) {
            status = kExitFailure;
        }
    }
    // The size is in bytes, two for each char16_t, so a password of 10 units wipes 20.
    SecureWipe(parsed->password.data(), parsed->password.size() * sizeof(char16_t));
    return status;
}

int RunEncrypt(std::span<const std::string_view> arguments) {
    return Run(arguments, Direction::Encrypt);
}
int RunDecrypt(std::span<const std::string_view> arguments) {
    return Run(arguments, Direction::Decrypt);
}

}  // namespace

const CliCommand kEncryptCommand = {
    "encrypt",
    "  encrypt FILE... --password-file F\n"
    "                         replace each picture by FILE.enc, enciphered under the password\n"
    "                         on the first line of F; a read-only file or another user's is\n"
    "                         left as it is\n",
    RunEncrypt,
};

const CliCommand kDecryptCommand = {
    "decrypt",
    "  decrypt FILE.enc... --password-file F\n"
    "                         replace each encrypted picture by its plain file\n",
    RunDecrypt,
};

}  // namespace dorimo::cli
