/*
 * Turns libjpeg's errors into results the program can return. InstallJpegErrors hooks
 * OutputMessage and AbandonCall into the library's error manager; during a call they collect
 * message texts and, on a fatal error, record its code and jump back to the waiting JpegProtected.
 * JpegOutcome then maps that code to a PictureFault and hands the collected messages over with it.
 */
#include "imagefiles/jpeg/JpegErrors.h"

#include <string>

namespace dorimo {
namespace {

const char* const kAddonMessages[] = {
    "Picture too large to open: %u x %u pixels",
    "Progressive JPEG file has more than %d scans",
};

JpegErrorManager& ManagerOf(j_common_ptr info) {
    return *reinterpret_cast<JpegErrorManager*>(info->err);
}

std::u16string FormattedMessage(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    // The library's texts are ASCII.
    const std::string_view bytes(text);
    return std::u16string(bytes.begin(), bytes.end());
}

void OutputMessage(j_common_ptr info) {
    try {
        ManagerOf(info).messages.push_back(FormattedMessage(info));
    } catch (...) {
        // Nothing may unwind through the library's C frames; the message is lost, the result
        // stays.
    }
}

[[noreturn]] void AbandonCall(j_common_ptr info) {
    (*info->err->output_message)(info);
    ManagerOf(info).fatalCode = info->err->msg_code;
    std::longjmp(ManagerOf(info).abandon, 1);
}

}  // namespace

jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& errors) {
    // This fills in the whole manager, so the program's routines and table must be set after it or
    // they would be overwritten.
    jpeg_std_error(&errors.library);
    errors.library.output_message = OutputMessage;
    errors.library.error_exit = AbandonCall;
    errors.library.addon_message_table = kAddonMessages;
    errors.library.first_addon_message = kJpegPictureTooLarge;
    // The range is inclusive and the table is indexed from its first code: 1000 gives entry 0 and
    // 1001 entry 1, so enum and table must keep the same order.
    errors.library.last_addon_message = kJpegLastAddonMessage - 1;
    return &errors.library;
}

std::u16string JpegMessageText(int code) {
    JpegErrorManager errors;
    // The standard formatter reads nothing but `err`, so a zeroed struct does and no codec is
    // created.
    jpeg_common_struct info{};
    info.err = InstallJpegErrors(errors);
    info.err->msg_code = code;
    return FormattedMessage(&info);
}

PictureFault FaultOfJpegError(int code) {
    switch (code) {
        case JERR_NO_SOI:
            return PictureFault::NotAPicture;
        case kJpegPictureTooLarge:
        case JERR_IMAGE_TOO_BIG:
        case JERR_WIDTH_OVERFLOW:
            return PictureFault::TooLarge;
        case JERR_OUT_OF_MEMORY:
            return PictureFault::NoMemory;
        case JERR_FILE_WRITE:
            return PictureFault::NotWritten;
        case JERR_NOT_COMPILED:
        case JERR_NOTIMPL:
        case JERR_CONVERSION_NOTIMPL:
        case JERR_BAD_PRECISION:
        case JERR_ARITH_NOTIMPL:
            return PictureFault::Unsupported;
        default:
            // Codes without a case of their own end here, kJpegTooManyScans among them.
            return PictureFault::Damaged;
    }
}

PictureResult JpegOutcome(JpegErrorManager& errors, bool done) {
    PictureResult result =
        done ? PictureResult() : PictureResult(FaultOfJpegError(errors.fatalCode));
    // The messages are moved out, so a second call for the same manager would return none.
    return std::move(result).WithLibraryMessages(std::move(errors.messages));
}

}  // namespace dorimo
