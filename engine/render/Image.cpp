/*
 * Moves pictures between disk and RGBA8 images and compiles the stb implementations, which a
 * program may do in one source file only. Just the PNG decoder is built in, so other formats fail
 * to load.
 */
#include "engine/render/Image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "engine/log/Log.h"

namespace engine::render {

bool savePng(const std::string& path, const Image& image) {
    // stb reads height rows of width * 4 bytes with no check of its own, so the buffer must match:
    // 2 x 3 needs 24 bytes.
    if (image.empty() ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        logWarning("[engine] screenshot not written, the image is empty: " + path);
        return false;
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) == 0) {
        logWarning("[engine] screenshot not written: " + path);
        return false;
    }
    return true;
}

Image loadImage(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb convert to four channels whatever the file holds (n gets the file's
    // own count), so data has the w * h * 4 bytes copied below.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        logDebug("[engine] image not read: " + path);
        return {};
    }
    Image img(w, h);
    std::copy(data, data + img.pixels.size(), img.pixels.begin());
    stbi_image_free(data);
    return img;
}

}  // namespace engine::render
