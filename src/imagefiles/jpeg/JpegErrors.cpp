/*
 * Connects libjpeg's error handling to the host's message box and to longjmp. A fatal error shows
 * its text and then jumps to the setjmp in JpegProtected, so library calls that can fail must run
 * inside such a step.
 */
#include "imagefiles/jpeg/JpegErrors.h"

#include <string>

namespace dorimo {
namespace {

// In the order of JpegAddonMessage: code 1000 picks the first text, 1001 the second.
const char* const kAddonMessages[] = {
    "Picture too large to open: %u x %u pixels",
    "Progressive JPEG file has more than %d scans",
};

JpegErrorManager& ManagerOf(j_common_ptr info) {
    return *reinterpret_cast<JpegErrorManager*>(info->err);
}

void OutputMessage(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    // The library's texts are ASCII.
    const std::string_view bytes(text);
    try {
        const std::u16string wide(bytes.begin(), bytes.end());
        ManagerOf(info).host->ShowMessage(wide, MessageButtons::Ok, MessageIcon::Error,
                                          u"JPEG Library Error");
    } catch (...) {
        // Nothing may unwind through the library's C frames; the box is lost, the result stays.
    }
}

[[noreturn]] void AbandonCall(j_common_ptr info) {
    (*info->err->output_message)(info);
    std::longjmp(ManagerOf(info).abandon, 1);
}

}  // namespace

jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& errors, Host& host) {
    // Goes first because it fills in the library's defaults, which the lines below override.
    jpeg_std_error(&errors.library);
    errors.library.output_message = OutputMessage;
    errors.library.error_exit = AbandonCall;
    errors.library.addon_message_table = kAddonMessages;
    errors.library.first_addon_message = kJpegPictureTooLarge;
    // The enum's last value is one past the final message, so the range is 1000 to 1001.
    errors.library.last_addon_message = kJpegLastAddonMessage - 1;
    errors.host = &host;
    return &errors.library;
}

void ShowJpegMessage(Host& host, int code) {
    JpegErrorManager errors;
    // Formatting reads only the error manager, so no codec is needed. No message parameters are
    // set, so the text for `code` must not use them.
    jpeg_common_struct info{};
    info.err = InstallJpegErrors(errors, host);
    info.err->msg_code = code;
    OutputMessage(&info);
}

}  // namespace dorimo
