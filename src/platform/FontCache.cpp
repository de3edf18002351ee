#include "platform/FontCache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/Utf8.h"

namespace dorimo::fonts {
namespace {

// The handheld's face names and the Debian fonts that stand in for them.
struct FaceAlias {
    std::u16string_view handheld;
    const char* family;
};
constexpr std::array<FaceAlias, 7> kAliases = {{
    {u"", "IPAPGothic"},                  // the system stock font
    {u"ＭＳ Ｐゴシック", "IPAPGothic"},   // not translated: a face name
    {u"ＭＳ Ｐ ゴシック", "IPAPGothic"},  // not translated: a face name
    {u"MS PGothic", "IPAPGothic"},
    {u"MS P Gothic", "IPAPGothic"},
    {u"ＭＳ ゴシック", "IPAGothic"},  // not translated: a face name
    {u"MS Gothic", "IPAGothic"},
}};

constexpr int kLargestPixelHeight = 2048;
constexpr std::size_t kMostCachedGlyphs = 8192;
constexpr std::size_t kMostCachedFonts = 64;

// Aliases match exactly, letter case and character width included; any other name goes on to
// fontconfig as it stands, in UTF-8.
std::string FamilyFor(std::u16string_view face) {
    for (const FaceAlias& alias : kAliases) {
        if (alias.handheld == face) return alias.family;
    }
    return ToUtf8(face);
}

// Key of the face cache: the index tells apart the faces that share one collection file.
struct FontFile {
    std::string path;
    int index = 0;
    friend auto operator<=>(const FontFile&, const FontFile&) = default;
};

// A font may carry several family names, for example one per language, so they are compared in
// turn until the index runs out.
bool HasFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
            return true;
        }
    }
    return false;
}

bool HasJapanese(FcPattern* font) {
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

PatternPtr Match(FcConfig* config, const std::string& family, bool japanese) {
    PatternPtr pattern(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (japanese)
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    // Fontconfig expects both substitutions, the configured rules and then the defaults, before a
    // match. The result is the nearest font, not necessarily the family asked for, which is why
    // FindFontFile checks it.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return PatternPtr(FcFontMatch(config, pattern.get(), &result), FcPatternDestroy);
}

// Copies the path out, because the string belongs to the pattern and goes with it. A null font
// gives nothing, and a missing index leaves 0, the first face in the file.
std::optional<FontFile> FileOf(FcPattern* font) {
    FcChar8* path = nullptr;
    int index = 0;
    if (font == nullptr || FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) {
        return std::nullopt;
    }
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return FontFile{reinterpret_cast<const char*>(path), index};
}

// The family by name; else any Japanese font (fontconfig substitutes freely, and its choice
// for an unknown name often has no Japanese glyphs); else whatever it offers.
std::optional<FontFile> FindFontFile(FcConfig* config, const std::string& family) {
    PatternPtr named = Match(config, family, false);
    if (named && HasFamily(named.get(), family)) return FileOf(named.get());
    PatternPtr japanese = Match(config, family, true);
    if (japanese && HasJapanese(japanese.get())) return FileOf(japanese.get());
    return FileOf(named.get());
}

// Converts a rendered bitmap (grey or one bit a pixel) into coverage rows.
void CopyCoverage(const FT_Bitmap& bitmap, Glyph& glyph) {
    glyph.width = static_cast<std::int32_t>(bitmap.width);
    glyph.rows = static_cast<std::int32_t>(bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    for (std::int32_t y = 0; y < glyph.rows; ++y) {
        // Source rows lie `pitch` bytes apart, which may include padding, while the target rows
        // are packed at `width` bytes.
        const std::uint8_t* from = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* to = glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (std::int32_t x = 0; x < glyph.width; ++x) {
                // The highest bit is the leftmost pixel: x = 10 reads byte 1 and shifts it right
                // by 5.
                to[x] = (from[x >> 3] >> (7 - (x & 7)) & 1) ? 255 : 0;
            }
        } else {
            std::copy_n(from, glyph.width, to);
        }
    }
}

// Cell metrics in font units: the Windows ascent and descent where the font has them, as the
// handheld's fonts measure their character cell.
struct CellUnits {
    long ascent = 0;
    long height = 0;
};

CellUnits CellUnitsOf(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF. Each fallback is taken only when
    // the one before gives no positive height, since Open divides by it.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        return {os2->usWinAscent, long{os2->usWinAscent} + os2->usWinDescent};
    }
    // The descender is normally negative, so subtracting it adds: 880 and -120 make a cell of
    // 1000.
    if (face->ascender - face->descender > 0) {
        return {face->ascender, long{face->ascender} - face->descender};
    }
    return {face->units_per_EM * 4L / 5, face->units_per_EM};
}

// One face at one size. The face is borrowed from FontLibrary and shared, but the FT_Size is owned
// here; Open must succeed before GlyphFor is called.
class FreeTypeFont : public SizedFont {
  public:
    FreeTypeFont(FT_Face face, const FontSpec& spec) : face_(face), spec_(spec) {}
    ~FreeTypeFont() override {
        if (size_ != nullptr) FT_Done_Size(size_);
    }

    // A positive height is the character cell, a negative one the em (as the handheld asks for
    // fonts); zero means the stock 12 pixels.
    bool Open() {
        const CellUnits cell = CellUnitsOf(face_);
        if (cell.height <= 0 || face_->units_per_EM == 0 || FT_New_Size(face_, &size_) != 0) {
            return false;
        }
        const long requested = spec_.pixelHeight == 0 ? 12 : spec_.pixelHeight;
        const long pixels =
            std::min<long>(requested < 0 ? -requested : requested, kLargestPixelHeight);
        long emHeight64 = 0;
        if (requested > 0) {
            cellHeight = static_cast<std::int32_t>(pixels);
            // Sizes are in 64ths of a pixel, rounded to nearest. With an em of 1000 units and a
            // cell of 1200, a request for 24 gives 1280, an em of 20 pixels.
            emHeight64 = (pixels * 64 * face_->units_per_EM + cell.height / 2) / cell.height;
        } else {
            // The reverse case: with the same font, -20 keeps the em at 20 pixels and gives a cell
            // of 24.
            cellHeight = static_cast<std::int32_t>(
                (pixels * cell.height + face_->units_per_EM / 2) / face_->units_per_EM);
            emHeight64 = pixels * 64;
        }
        ascent =
            static_cast<std::int32_t>((cell.ascent * cellHeight + cell.height / 2) / cell.height);
        // FT_Set_Char_Size changes the face's active size, so ours is activated first to leave
        // other fonts alone. At 72 dpi a point equals a pixel.
        return FT_Activate_Size(size_) == 0 &&
               FT_Set_Char_Size(face_, 0, std::max(emHeight64, 1L), 72, 72) == 0;
    }

    const Glyph& GlyphFor(char32_t character) override {
        auto found = glyphs_.find(character);
        if (found != glyphs_.end()) return found->second;
        // Dropping the glyphs ends every reference returned earlier, so a caller should finish
        // with one glyph before asking for the next.
        if (glyphs_.size() >= kMostCachedGlyphs) glyphs_.clear();
        // The entry exists before rendering, so a glyph that fails to load stays cached as an
        // empty one.
        Glyph& glyph = glyphs_[character];
        Render(character, glyph);
        return glyph;
    }

  private:
    void Render(char32_t character, Glyph& glyph) {
        // Another font on the same face may have been used since the last call.
        if (FT_Activate_Size(size_) != 0) return;
        const FT_UInt index = FT_Get_Char_Index(face_, character);
        const FT_Int32 load =
            spec_.antialiased ? FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_BITMAP : FT_LOAD_TARGET_MONO;
        if (FT_Load_Glyph(face_, index, load) != 0) return;
        FT_GlyphSlot slot = face_->glyph;
        if (spec_.weight >= 600 && !(face_->style_flags & FT_STYLE_FLAG_BOLD) &&
            slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // The IPA fonts have no bold face: thicken the outline sideways by about a
            // sixteenth of the em, at least one pixel, as a synthesised bold does.
            const FT_Pos strength = std::max<FT_Pos>(64, face_->size->metrics.x_ppem * 4);
            // The strength is in 64ths of a pixel: at 20 pixels per em it is 80, or 1.25 pixels.
            // The advance grows equally, so that thickened letters do not touch.
            FT_Outline_EmboldenXY(&slot->outline, strength, 0);
            slot->advance.x += strength;
        }
        // Rounds to whole pixels, 800 becoming 13, and comes before rendering so that a failed
        // render still moves the pen.
        glyph.advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
        const FT_Render_Mode mode = spec_.antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
        if (FT_Render_Glyph(slot, mode) != 0) return;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        CopyCoverage(slot->bitmap, glyph);
    }

    FT_Face face_;
    FT_Size size_ = nullptr;
    FontSpec spec_;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

// Everything loaded so far, kept for the life of the process.
class FontLibrary {
  public:
    ~FontLibrary() {
        // Fonts go first, because releasing their sizes needs the faces, and the faces in turn
        // need the library.
        fonts_.clear();
        for (auto& [file, face] : faces_) FT_Done_Face(face);
        if (library_ != nullptr) FT_Done_FreeType(library_);
        if (config_ != nullptr) FcConfigDestroy(config_);
    }

    SizedFont* FontFor(const FontSpec& spec) {
        const std::string family = FamilyFor(spec.face);
        // The same threshold as in Render: weights on one side of it draw alike and share a font.
        const bool bold = spec.weight >= 600;
        FontKey key{family, spec.pixelHeight, bold, spec.antialiased};
        if (auto found = fonts_.find(key); found != fonts_.end()) return found->second.get();
        // Callers hold a font only during one drawing, so dropping them all here is safe.
        if (fonts_.size() >= kMostCachedFonts) fonts_.clear();
        FT_Face face = FaceFor(family);
        if (face == nullptr) return nullptr;
        // The FontSpec's face view must not outlive the call; the font keeps its own family.
        FontSpec kept = spec;
        kept.face = {};
        auto font = std::make_unique<FreeTypeFont>(face, kept);
        if (!font->Open()) return nullptr;
        return fonts_.emplace(std::move(key), std::move(font)).first->second.get();
    }

  private:
    struct FontKey {
        std::string family;
        int pixelHeight;
        bool bold;
        bool antialiased;
        friend auto operator<=>(const FontKey&, const FontKey&) = default;
    };

    // Finds the file once per family and loads the face once per file, so families that resolve to
    // one file share a face. An empty file entry or a null face records a failure.
    FT_Face FaceFor(const std::string& family) {
        auto [known, isNew] = files_.try_emplace(family);
        // A configuration of our own, released at exit (the shared default one never is).
        if (isNew && config_ == nullptr) config_ = FcInitLoadConfigAndFonts();
        if (isNew && config_ != nullptr) known->second = FindFontFile(config_, family);
        if (!known->second) return nullptr;
        auto [loaded, isNewFace] = faces_.try_emplace(*known->second, nullptr);
        if (isNewFace && (library_ != nullptr || FT_Init_FreeType(&library_) == 0)) {
            if (FT_New_Face(library_, loaded->first.path.c_str(), loaded->first.index,
                            &loaded->second) != 0) {
                loaded->second = nullptr;
            }
        }
        return loaded->second;
    }

    FT_Library library_ = nullptr;
    FcConfig* config_ = nullptr;
    std::map<std::string, std::optional<FontFile>> files_;
    std::map<FontFile, FT_Face> faces_;
    std::map<FontKey, std::unique_ptr<FreeTypeFont>> fonts_;
};

}  // namespace

std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}

SizedFont* FontFor(const FontSpec& spec) {
    // Built on the first call and destroyed at exit, when the caches are released.
    static FontLibrary library;
    return library.FontFor(spec);
}

}  // namespace dorimo::fonts
