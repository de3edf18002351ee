#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/TestPlaces.h"

namespace dorimo {

inline constexpr int kPictures = 10000;

// "\My Documents\" holding 10 000 small files of the four listed kinds, made once per program,
// and beside it, for the scaling rows, folders "\nCOUNT\" of other counts made when first asked.
class PictureFolder {
  public:
    static const PictureFolder& Get() {
        static const PictureFolder folder;
        return folder;
    }
    std::filesystem::path path() const { return places_.root() / "My Documents"; }

    // The folder of `count` pictures as the host sees it and as the browser names it.
    std::filesystem::path PathOf(int count) const {
        return count == kPictures ? path() : places_.root() / ("n" + std::to_string(count));
    }
    std::u16string NameOf(int count) const {
        if (count == kPictures) return u"\\My Documents\\";
        std::u16string name = u"\\n";
        for (char c : std::to_string(count)) name.push_back(static_cast<char16_t>(c));
        return name + u"\\";
    }
    void Make(int count) const {
        if (made_.count(count) != 0) return;
        made_[count] = true;
        std::filesystem::create_directories(PathOf(count));
        const char* kinds[] = {".gif", ".jpg", ".bmp", ".jpg.enc"};
        for (int i = 0; i < count; ++i) {
            std::ofstream(PathOf(count) / ("p" + std::to_string(i) + kinds[i % 4])) << "x";
        }
    }

  private:
    PictureFolder() { Make(kPictures); }
    TestPlaces places_;
    mutable std::map<int, bool> made_;
};

}  // namespace dorimo
