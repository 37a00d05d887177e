#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

// An RGBA8 picture, straight alpha, rows top first (the order of screenshots and PNG files).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    // (x, row) with row 0 the top row.
    std::uint8_t* at(int x, int row) {
        return &pixels[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
    const std::uint8_t* at(int x, int row) const {
        return &pixels[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
    std::array<std::uint8_t, 4> rgba(int x, int row) const {
        const std::uint8_t* p = at(x, row);
        return {p[0], p[1], p[2], p[3]};
    }
    void set(int x, int row, std::array<std::uint8_t, 4> c) {
        std::uint8_t* p = at(x, row);
        for (int i = 0; i < 4; ++i) p[i] = c[static_cast<size_t>(i)];
    }
};

// Writes `image` as a PNG file. False (with a Warning line) when it cannot.
bool savePng(const std::string& path, const Image& image);
// Reads a PNG (or any format stb_image knows) as RGBA8. An empty image when it cannot.
Image loadImage(const std::string& path);

}  // namespace engine::render
