/*
 * Translates faults in both directions: a system error becomes a PictureFault, and a PictureFault
 * becomes words.
 */
#include "imagefiles/PictureResult.h"

namespace dorimo {

std::string_view DescribeFault(PictureFault fault) {
    switch (fault) {
        case PictureFault::NotFound:
            return "no such file";
        case PictureFault::NotReadable:
            return "the file cannot be read";
        case PictureFault::NotAPicture:
            return "not a picture of the kind its name says";
        case PictureFault::Damaged:
            return "the picture is damaged or cut short";
        case PictureFault::TooLarge:
            return "the picture is too large";
        case PictureFault::Unsupported:
            return "a kind of picture dorimo does not read";
        case PictureFault::NoMemory:
            return "not enough memory for the picture";
        case PictureFault::NoSurface:
            return "there is no picture to write";
        case PictureFault::NeedsPalette:
            return "only a palette picture can be written as GIF";
        case PictureFault::NotWritten:
            return "the file cannot be written";
    }
    // Reached only by a value that is none of the enumerators. With no default case, a compiler
    // can warn when a new fault lacks its words.
    return "unknown fault";
}

PictureFault FaultOfOpening(std::error_code error) {
    // not_a_directory counts as missing as well: it arises when a folder in the path is really a
    // file, so nothing can exist below it.
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
        return PictureFault::NotFound;
    }
    if (error == std::errc::file_too_large || error == std::errc::value_too_large) {
        return PictureFault::TooLarge;
    }
    // Whatever is left, such as a denied permission, means the file may be there but cannot be
    // opened.
    return PictureFault::NotReadable;
}

}  // namespace dorimo
