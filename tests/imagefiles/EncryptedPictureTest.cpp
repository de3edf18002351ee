/*
 * Runs picture files through encryption and back on a scratch directory tree, checking the bytes,
 * times, modes and names that result. Each test writes a file through its host path, hands the
 * same file to the code under test by its device path, then looks at the host side again.
 * Encryption turns one file into a container and removes the source, and decryption does the
 * reverse. A failed run has to leave the input as it was and no half-made output. Preview is a
 * separate route: it deciphers into a temporary copy, which the ordinary picture reader then opens
 * while the container stays.
 */
#include "imagefiles/EncryptedPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "imagefiles/OpenPicture.h"
#include "imagefiles/PictureContainer.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "platform/Files.h"
#include "platform/Utf8.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

// Mixes kana and ASCII, both of which the password code page can hold; the refusal test below uses
// letters it cannot.
constexpr char16_t kPassword[] = u"ひみつ pass";

// Starts 3, 10, 17 and so on. As 7 is odd, each run of 256 bytes holds every byte value once,
// zeros included, so text handling anywhere on the way would show.
std::string Bytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = char(i * 7 + 3);
    return bytes;
}

class EncryptedPictureTest : public testing::Test {
  protected:
    fs::path HostPath(const std::string& name) const { return places.root() / name; }
    // Widens the name char by char, which is right for ASCII names only. The device's root
    // directory stands for places.root(), so both path helpers name the same file.
    std::u16string DevicePath(const std::string& name) const {
        return u"\\" + std::u16string(name.begin(), name.end());
    }
    // Leaves p.jpg.enc behind and p.jpg removed. Since a taken target name is refused, a second
    // call in one test would fail unless the first container were deleted. The outcome is checked
    // with EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    std::string Encrypt(const std::string& plain) {
        WriteHostFile(HostPath("p.jpg"), plain);
        EXPECT_EQ(
            EncryptPictureFile(scratch, DevicePath("p.jpg"), DevicePath("p.jpg.enc"), kPassword),
            CipherOutcome::Done);
        return ReadHostFile(HostPath("p.jpg.enc"));
    }

    TestPlaces places;
    Picture scratch;  // parks the file times
};

// Enciphering works on whole 256-byte blocks, so storedInClear is plain modulo 256: 300 bytes give
// one enciphered block and 44 bytes as they were.
struct SizeCase {
    std::size_t plain;
    std::size_t storedInClear;
};

class ContainerSizeTest : public EncryptedPictureTest,
                          public testing::WithParamInterface<SizeCase> {};

TEST_P(ContainerSizeTest, Is32BytesLongerWithOnlyTheTailInClear) {
    const auto [size, clear] = GetParam();
    const std::string plain = Bytes(size);
    const std::string container = Encrypt(plain);
    // The extra 32 bytes are the header at the front. This has to hold before going on, as the
    // offsets below are counted from it.
    ASSERT_EQ(container.size(), size + 32);
    // For 300 bytes the container has 332, so its part from 288 on must equal the plain bytes from
    // 256 on.
    EXPECT_EQ(container.substr(container.size() - clear), plain.substr(size - clear));
    const std::size_t enciphered = size - clear;
    // With 0 or 255 bytes nothing is enciphered; both substrings would be empty, hence equal, and
    // the inequality would fail.
    if (enciphered > 0) {
        EXPECT_NE(container.substr(32, enciphered), plain.substr(0, enciphered));
    }
    EXPECT_FALSE(fs::exists(HostPath("p.jpg")));
}

// Nothing at all, one byte short of a block, exactly one block, a block and a remainder, and many
// blocks with 64 bytes over.
INSTANTIATE_TEST_SUITE_P(Sizes, ContainerSizeTest,
                         testing::Values(SizeCase{0, 0}, SizeCase{255, 255}, SizeCase{256, 0},
                                         SizeCase{300, 44}, SizeCase{200000, 200000 % 256}));

// A name of no picture type: the bytes are not checked for a whole picture.
TEST_F(EncryptedPictureTest, DecryptGivesBackTheFileAndItsTimes) {
    const std::string plain = Bytes(1000);
    WriteHostFile(HostPath("a.bin"), plain);
    // The times differ from each other and lie well in the past, so neither a swap nor a freshly
    // stamped file could pass.
    const FileTimes times{0, 132000000000000000, 131000000000000000};
    ASSERT_TRUE(SetFileTimes(DevicePath("a.bin"), times));
    ASSERT_EQ(EncryptPictureFile(scratch, DevicePath("a.bin"), DevicePath("a.bin.enc"), kPassword),
              CipherOutcome::Done);
    EXPECT_EQ(GetFileTimes(DevicePath("a.bin.enc"))->lastWrite, times.lastWrite);
    ASSERT_EQ(DecryptPictureFile(scratch, DevicePath("a.bin.enc"), DevicePath("a.bin"), kPassword),
              CipherOutcome::Done);
    const auto after = GetFileTimes(DevicePath("a.bin"));  // before reading moves the access time
    EXPECT_EQ(after->lastWrite, times.lastWrite);
    EXPECT_EQ(after->lastAccess, times.lastAccess);
    EXPECT_EQ(ReadHostFile(HostPath("a.bin")), plain);
    EXPECT_FALSE(fs::exists(HostPath("a.bin.enc")));
}

// The container must survive a wrong guess byte for byte: the plain file is already gone, so it is
// the only copy.
TEST_F(EncryptedPictureTest, WrongPasswordCreatesNothing) {
    const std::string container = Encrypt(Bytes(500));
    EXPECT_EQ(DecryptPictureFile(scratch, DevicePath("p.jpg.enc"), DevicePath("p.jpg"), u"other"),
              CipherOutcome::WrongPassword);
    EXPECT_FALSE(fs::exists(HostPath("p.jpg")));
    EXPECT_EQ(ReadHostFile(HostPath("p.jpg.enc")), container);
}

TEST_F(EncryptedPictureTest, ContainerShorterThanItsHeaderIsAWrongPassword) {
    // One byte less than the 32-byte header, so there is no complete check to compare; the outcome
    // is the same as for a wrong key.
    WriteHostFile(HostPath("s.jpg.enc"), std::string(31, 'x'));
    EXPECT_EQ(DecryptPictureFile(scratch, DevicePath("s.jpg.enc"), DevicePath("s.jpg"), kPassword),
              CipherOutcome::WrongPassword);
    EXPECT_FALSE(fs::exists(HostPath("s.jpg")));
}

// Builds the container by hand, with the check string at the front of the header and 'f' in the
// rest, to pin down that only the check string decides whether the password fits.
TEST_F(EncryptedPictureTest, AnyFillerAfterTheCheckStringIsAccepted) {
    BlowfishContext cipher;
    SetPasswordKey(cipher, kPassword);
    ContainerHeader header;
    header.fill('f');
    std::copy_n(kContainerCheck, sizeof kContainerCheck, header.begin());
    cipher.encipherBuffer(header.data(), header.size());
    // The explicit length keeps the zero bytes, at the first of which a plain literal would end.
    // The name ends in .gif, so decryption wants a picture that reaches its end, and the final
    // semicolon is that end.
    const std::string gif("GIF89a\1\0\1\0\0\0\0;", 14);  // a whole GIF without a picture
    // Fourteen bytes do not fill a 256-byte block, so they belong in the container unenciphered.
    WriteHostFile(HostPath("f.gif.enc"), std::string(header.begin(), header.end()) + gif);
    ASSERT_EQ(DecryptPictureFile(scratch, DevicePath("f.gif.enc"), DevicePath("f.gif"), kPassword),
              CipherOutcome::Done);
    EXPECT_EQ(ReadHostFile(HostPath("f.gif")), gif);
}

// Both names are taken on purpose. If the password were looked at later, encryption would stop at
// the existing target and decryption at a container shorter than its header, each with another
// outcome.
TEST_F(EncryptedPictureTest, EmptyPasswordTouchesNothing) {
    WriteHostFile(HostPath("e.jpg"), "plain");
    WriteHostFile(HostPath("e.jpg.enc"), "container");
    EXPECT_EQ(EncryptPictureFile(scratch, DevicePath("e.jpg"), DevicePath("e.jpg.enc"), u""),
              CipherOutcome::EmptyPassword);
    EXPECT_EQ(DecryptPictureFile(scratch, DevicePath("e.jpg.enc"), DevicePath("e.jpg"), u""),
              CipherOutcome::EmptyPassword);
    EXPECT_EQ(OpenEncryptedPicture(DevicePath("e.jpg.enc"), u"\\windows\\qkdr_tdec.dej", u""),
              CipherOutcome::EmptyPassword);
    EXPECT_EQ(ReadHostFile(HostPath("e.jpg")), "plain");
    EXPECT_EQ(ReadHostFile(HostPath("e.jpg.enc")), "container");
    EXPECT_FALSE(fs::exists(places.runtime() / "dorimo" / "qkdr_tdec.dej"));
}

TEST_F(EncryptedPictureTest, MissingFilesAreReported) {
    EXPECT_EQ(
        EncryptPictureFile(scratch, DevicePath("none.jpg"), DevicePath("none.jpg.enc"), kPassword),
        CipherOutcome::SourceUnopenable);
    EXPECT_EQ(
        DecryptPictureFile(scratch, DevicePath("none.jpg.enc"), DevicePath("none.jpg"), kPassword),
        CipherOutcome::SourceUnopenable);
    WriteHostFile(HostPath("x.jpg"), "x");
    // The directory "no" does not exist, so the source opens but the target cannot be made; the
    // source must then stay.
    EXPECT_EQ(
        EncryptPictureFile(scratch, DevicePath("x.jpg"), DevicePath("no/x.jpg.enc"), kPassword),
        CipherOutcome::TargetUncreatable);
    EXPECT_TRUE(fs::exists(HostPath("x.jpg")));
}

// The container would need 100032 bytes and the limit is 50000, so writing fails after a good part
// has gone out. The source is written before the limit applies.
TEST_F(EncryptedPictureTest, FullDiskPartWayKeepsTheSource) {
    WriteHostFile(HostPath("big.jpg"), Bytes(100000));
    WithFileSizeLimit(50000, [&] {
        EXPECT_EQ(EncryptPictureFile(scratch, DevicePath("big.jpg"), DevicePath("big.jpg.enc"),
                                     kPassword),
                  CipherOutcome::WriteFailed);
    });
    EXPECT_EQ(ReadHostFile(HostPath("big.jpg")), Bytes(100000));
    // Counts the entries left in the directory: the source alone, with no partial container beside
    // it.
    EXPECT_EQ(std::distance(fs::directory_iterator(places.root()), {}), 1);
}

// A name that is taken, even by a link to nowhere, is never written through.
TEST_F(EncryptedPictureTest, ExistingTargetNamesAreNeverReplaced) {
    WriteHostFile(HostPath("a.jpg"), "plain");
    // The link's goal does not exist, so fs::exists would call this name free, and an ordinary
    // creating open would follow the link and make the file elsewhere.
    fs::create_symlink(places.top() / "elsewhere", HostPath("a.jpg.enc"));
    EXPECT_EQ(EncryptPictureFile(scratch, DevicePath("a.jpg"), DevicePath("a.jpg.enc"), kPassword),
              CipherOutcome::TargetUncreatable);
    EXPECT_FALSE(fs::exists(places.top() / "elsewhere"));
    EXPECT_EQ(ReadHostFile(HostPath("a.jpg")), "plain");
}

// The header holds no length: a cut container shows as a picture that does not reach its end.
TEST_F(EncryptedPictureTest, CutContainerIsRefusedAndKept) {
    // A real JPEG is needed here, because the cut is noticed from the picture's own structure and
    // not from anything in the container.
    Picture picture;
    picture.CreateSurface(64, 64);
    std::fill_n(picture.bits(), picture.imageSize(), 0x40);
    ASSERT_TRUE(WriteJpegFile(picture, DevicePath("c.jpg"), 8));
    const std::string container = Encrypt(ReadHostFile(HostPath("c.jpg")));
    fs::remove(HostPath("p.jpg"));
    // One and two bytes cut into the JPEG's two-byte end marker, 300 takes away more than a whole
    // block, and the last leaves 40 bytes: the header and 8 more. The header is whole each time,
    // so the password still fits and the outcome is Incomplete, not WrongPassword.
    for (std::size_t cut :
         {std::size_t(1), std::size_t(2), std::size_t(300), container.size() - 40}) {
        const std::string shorter = container.substr(0, container.size() - cut);
        WriteHostFile(HostPath("p.jpg.enc"), shorter);
        EXPECT_EQ(
            DecryptPictureFile(scratch, DevicePath("p.jpg.enc"), DevicePath("p.jpg"), kPassword),
            CipherOutcome::Incomplete)
            << cut;
        EXPECT_FALSE(fs::exists(HostPath("p.jpg")));
        EXPECT_EQ(ReadHostFile(HostPath("p.jpg.enc")), shorter);
    }
}

TEST_F(EncryptedPictureTest, ModesCarryAcross) {
    WriteHostFile(HostPath("m.bin"), "plain");
    fs::permissions(HostPath("m.bin"), fs::perms(0600));
    ASSERT_EQ(EncryptPictureFile(scratch, DevicePath("m.bin"), DevicePath("m.bin.enc"), kPassword),
              CipherOutcome::Done);
    EXPECT_EQ(PermissionsOf(HostPath("m.bin.enc")), 0600u);
    // Changed between the two steps, so the decrypted file has to take its mode from the
    // container; a remembered 0600 would fail.
    fs::permissions(HostPath("m.bin.enc"), fs::perms(0640));
    ASSERT_EQ(DecryptPictureFile(scratch, DevicePath("m.bin.enc"), DevicePath("m.bin"), kPassword),
              CipherOutcome::Done);
    EXPECT_EQ(PermissionsOf(HostPath("m.bin")), 0640u);
}

// Kana and the middle dot pass, accented Latin letters do not. The refusal comes before a
// container is created, so no file ends up locked with a password that was altered in conversion.
TEST_F(EncryptedPictureTest, PasswordTheCodePageCannotHoldIsRefused) {
    WriteHostFile(HostPath("e.jpg"), "plain");
    EXPECT_TRUE(PasswordFitsCodePage(u"ひみつ・pass"));
    EXPECT_FALSE(PasswordFitsCodePage(u"été"));
    EXPECT_EQ(EncryptPictureFile(scratch, DevicePath("e.jpg"), DevicePath("e.jpg.enc"), u"été"),
              CipherOutcome::UnusablePassword);
    EXPECT_FALSE(fs::exists(HostPath("e.jpg.enc")));
}

TEST_F(EncryptedPictureTest, PreviewDeciphersIntoAPrivateEncodedCopy) {
    Picture picture;
    picture.CreateSurface(240, 40);
    std::fill_n(picture.bits(), picture.imageSize(), 0x80);
    ASSERT_TRUE(WriteJpegFile(picture, DevicePath("IMG_0001.JPG"), 8));
    ASSERT_EQ(EncryptPictureFile(scratch, DevicePath("IMG_0001.JPG"),
                                 EncryptedPathFor(DevicePath("IMG_0001.JPG")), kPassword),
              CipherOutcome::Done);
    const std::u16string container = DevicePath("IMG_0001.JPG.enc");
    ASSERT_TRUE(fs::exists(HostPath("IMG_0001.JPG.enc")));
    // The copy's name comes from the picture type alone. Its ending .dej tells OpenPictureFile two
    // things, that a JPEG is inside and that it was decrypted, which is how the flag and the word
    // "Encoded" come about below.
    const auto temporary = TemporaryCopyFor(container);
    ASSERT_TRUE(temporary);
    EXPECT_EQ(*temporary, u"\\windows\\qkdr_tdec.dej");

    ASSERT_EQ(OpenEncryptedPicture(container, *temporary, kPassword), CipherOutcome::Done);
    // Where the device's \windows path for the copy ends up on the host.
    const fs::path copy = places.runtime() / "dorimo" / "qkdr_tdec.dej";
    ASSERT_TRUE(fs::exists(copy));
    // The copy holds the deciphered picture, so only its owner may read it. The mask drops the
    // special mode bits and leaves the nine permission bits to compare.
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    Picture preview;
    ASSERT_TRUE(OpenPictureFile(preview, *temporary, false, true));
    EXPECT_EQ(preview.kind, PictureKind::Jpeg);
    EXPECT_TRUE(preview.decrypted);
    EXPECT_TRUE(preview.info.text.starts_with(u" 240 x 40 Encoded ")) << ToUtf8(preview.info.text);
    EXPECT_TRUE(fs::exists(HostPath("IMG_0001.JPG.enc")));

    DeleteTemporaryCopies();
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(EncryptedPictureTest, PreviewFailuresLeaveNoCopy) {
    // Only the container left on disk matters here, so the returned bytes are dropped.
    Encrypt(Bytes(300));
    EXPECT_EQ(OpenEncryptedPicture(DevicePath("p.jpg.enc"), u"\\windows\\qkdr_tdec.dej", u"wrong"),
              CipherOutcome::WrongPassword);
    EXPECT_FALSE(fs::exists(places.runtime() / "dorimo" / "qkdr_tdec.dej"));
    EXPECT_EQ(
        OpenEncryptedPicture(DevicePath("gone.jpg.enc"), u"\\windows\\qkdr_tdec.dej", kPassword),
        CipherOutcome::SourceUnopenable);
    EXPECT_EQ(OpenEncryptedPicture(DevicePath("p.jpg.enc"), u"\\windows\\qkdr_tdec.dej", u"été"),
              CipherOutcome::UnusablePassword);
}

// The .enc ending is recognised in either case and added or removed without touching the rest of
// the name. A container whose inner name is no picture type gets no temporary copy, so it has no
// preview.
TEST(EncryptedPictureNames, FollowTheNameRules) {
    EXPECT_EQ(EncryptedPathFor(u"\\My Documents\\IMG_0001.JPG"),
              u"\\My Documents\\IMG_0001.JPG.enc");
    EXPECT_EQ(PlainPathFor(u"\\My Documents\\IMG_0001.JPG.enc"), u"\\My Documents\\IMG_0001.JPG");
    EXPECT_TRUE(CountsAsEncrypted(u"a.gif.ENC"));
    EXPECT_FALSE(CountsAsEncrypted(u"a.gif"));
    EXPECT_EQ(TemporaryCopyFor(u"a.gif.enc"), u"\\windows\\qkdr_tdec.deg");
    EXPECT_EQ(TemporaryCopyFor(u"a.Bmp.enc"), u"\\windows\\qkdr_tdec.deb");
    EXPECT_EQ(TemporaryCopyFor(u"notes.txt.enc"), std::nullopt);
}

// The same format without files: 1000 bytes and the 32-byte header make 1032. A wrong key must
// give no value at all, not a vector of garbage.
TEST(PictureContainer, InMemoryRoundTripAndWrongKey) {
    BlowfishContext right, wrong;
    SetPasswordKey(right, kPassword);
    SetPasswordKey(wrong, u"nope");
    const std::string plain = Bytes(1000);
    const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
    const auto container = EncipherContainer(bytes, right);
    EXPECT_EQ(container.size(), 1032u);
    EXPECT_EQ(DecipherContainer(container, right), bytes);
    EXPECT_EQ(DecipherContainer(container, wrong), std::nullopt);
}

}  // namespace
}  // namespace dorimo
