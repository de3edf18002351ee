#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestPlaces.h"

namespace dorimo {

inline constexpr int kPictures = 10000;

// "\My Documents\" holding 10 000 small files of the four listed kinds, made once per program.
class PictureFolder {
  public:
    static const PictureFolder& Get() {
        static const PictureFolder folder;
        return folder;
    }
    std::filesystem::path path() const { return places_.root() / "My Documents"; }

  private:
    PictureFolder() {
        std::filesystem::create_directories(path());
        const char* kinds[] = {".gif", ".jpg", ".bmp", ".jpg.enc"};
        for (int i = 0; i < kPictures; ++i) {
            std::ofstream(path() / ("p" + std::to_string(i) + kinds[i % 4])) << "x";
        }
    }
    TestPlaces places_;
};

}  // namespace dorimo
