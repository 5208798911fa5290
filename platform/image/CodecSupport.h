#pragma once

// What the picture codecs of this folder share; not for use outside it.

#include "platform/ui/Image.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>

namespace image::detail {

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the caller,
// which set the jump up with setjmp right before.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

inline void jpegErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

inline void jpegQuiet(j_common_ptr, int) {}

// Error handling that jumps back instead of ending the process, and no messages on stderr.
inline jpeg_error_mgr* quietJpegErrors(JpegError& error) {
    jpeg_error_mgr* manager = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.emit_message = jpegQuiet;
    return manager;
}

// The image holds a whole RGBA picture: every pixel of its pixel size is there.
inline bool hasWholePixels(const ui::Image& picture) {
    return picture.hasPixels() && picture.pixelWidth() > 0 && picture.pixelHeight() > 0 &&
           picture.pixels().size() ==
               static_cast<std::size_t>(picture.pixelWidth()) * picture.pixelHeight() * 4;
}

} // namespace image::detail
