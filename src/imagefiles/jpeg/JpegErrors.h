#pragma once

// clang-format off
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "platform/Host.h"

namespace dorimo {

// Our additions to the library's message table, raised with ERREXIT like its own.
enum JpegAddonMessage {
    kJpegPictureTooLarge = 1000,  // a size from the header beyond what a picture may hold
    kJpegTooManyScans,            // a progressive file that would take unbounded work
    kJpegLastAddonMessage,
};

// The standard error manager with the program's two routines: every message the library
// outputs is shown in a "JPEG Library Error" box through the host, and a fatal error abandons the
// library call back to the JpegProtected() that started it. Warnings keep the standard
// behaviour: only the first of a decode is shown.
struct JpegErrorManager {
    jpeg_error_mgr library;  // first, so the library's pointer to it is a pointer to us
    std::jmp_buf abandon;
    Host* host = nullptr;
};

// Fills `errors` with jpeg_std_error and the program's routines; returns the pointer the codec
// object's `err` takes.
jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& errors, Host& host);

// Shows the library's text for `code` as a fatal error would, without abandoning anything: for
// failures found after the codec is gone, such as a failed close of the output file.
void ShowJpegMessage(Host& host, int code);

// Runs `step`, which calls the library, under the error manager: true when it ran to the end,
// false when a fatal error abandoned it (the box has been shown). The step must not hold C++
// objects with destructors: a fatal error leaves it by longjmp.
template <class Step>
bool JpegProtected(JpegErrorManager& errors, Step&& step) {
    if (setjmp(errors.abandon) != 0) return false;
    step();
    return true;
}

}  // namespace dorimo
