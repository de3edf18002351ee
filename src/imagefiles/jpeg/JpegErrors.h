#pragma once

// clang-format off
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <string>
#include <vector>

#include "imagefiles/PictureResult.h"

namespace dorimo {

// Our additions to the library's message table, raised with ERREXIT like its own.
enum JpegAddonMessage {
    kJpegPictureTooLarge = 1000,  // a size from the header beyond what a picture may hold
    kJpegTooManyScans,            // a progressive file that would take unbounded work
    kJpegLastAddonMessage,
};

// The standard error manager with the program's two routines: every message the library
// outputs is kept, in its own words, for the caller to show, and a fatal error abandons the
// library call back to the JpegProtected() that started it. Warnings keep the standard
// behaviour: only the first of a decode is output.
struct JpegErrorManager {
    jpeg_error_mgr library;  // first, so the library's pointer to it is a pointer to us
    std::jmp_buf abandon;
    std::vector<std::u16string> messages;
    int fatalCode = 0;  // the message code of the error that abandoned the call
};

// Fills `errors` with jpeg_std_error and the program's routines; returns the pointer the codec
// object's `err` takes.
jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& errors);

// The library's text for `code`, as a fatal error would output it: for failures found after the
// codec is gone, such as a failed store of the output file.
std::u16string JpegMessageText(int code);

// What the fatal error of a read means for the file.
PictureFault FaultOfJpegError(int code);

// The outcome of a codec's work: done, or the fault of the fatal error; with the messages.
PictureResult JpegOutcome(JpegErrorManager& errors, bool done);

// Runs `step`, which calls the library, under the error manager: true when it ran to the end,
// false when a fatal error abandoned it. The step must not hold C++ objects with destructors: a
// fatal error leaves it by longjmp.
template <class Step>
bool JpegProtected(JpegErrorManager& errors, Step&& step) {
    if (setjmp(errors.abandon) != 0) return false;
    step();
    return true;
}

}  // namespace dorimo
