/*
 * Turns resource paths into files under one root, parses them and hands out shared objects. Each
 * loader follows the same route: look in its own cache under the path as given, resolve the path
 * to a file, read it, parse it, store the result. A failed resolve or read returns null and stores
 * nothing, so the next call tries the disk again. Templates can also be read ahead on another
 * thread; the caches themselves are touched only by the calling thread.
 */
#include "engine/resources/Assets.h"

#include <sys/stat.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/path/NavArea.h"
#include "engine/render/Material.h"

namespace engine {

namespace {

// Directories do not count, which matters for loadText's empty extension: a path naming a folder
// finds no file.
bool isFile(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file's bytes, at most `limit` of them: a clip or a sprite needs only its header, and the music is a
// megabyte that start-up would otherwise copy whole to read 44 bytes. Read straight into `out`, without going
// through a string stream's copies.
bool readFile(const std::string& p, std::string& out, size_t limit = std::string::npos) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.clear();
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    // Only a hint to avoid regrowth: if the size is unknown, the loop below still reads
    // everything.
    if (!ec) out.reserve(static_cast<size_t>(std::min<std::uintmax_t>(size, limit)));
    std::array<char, 16384> buf{};
    while (out.size() < limit) {
        in.read(buf.data(), static_cast<std::streamsize>(std::min(buf.size(), limit - out.size())));
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        out.append(buf.data(), static_cast<size_t>(got));
    }
    // Reaching the end early sets the fail bit but not the bad bit, so a file shorter than the
    // limit still succeeds. Callers that need a full header check the size themselves.
    return !in.bad();
}

// "ui/icons/star" gives "star"; a path without a slash is returned whole.
std::string lastSegment(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Most significant byte first, as PNG stores its integers: 00 00 01 00 gives 256.
uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

Assets::Assets(std::string root) : root_(std::move(root)) {}

// Accepts relative paths with forward slashes, and compares whole segments: "a/../b" is refused,
// while "a..b" passes.
bool Assets::safePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound includes the end so that a trailing slash is caught: for "a/" the second round
    // starts at 2, finds an empty segment and refuses it.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view seg = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (seg == ".." || seg == "." || seg.empty()) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// The first extension with a regular file wins, so their order is a priority. An empty result
// covers both a refused path and a missing file.
std::string Assets::resolve(std::string_view path, std::initializer_list<const char*> extensions) const {
    if (!safePath(path)) {
        logDebug("[engine] assets: refused path " + std::string(path));
        return {};
    }
    std::string base = root_ + "/" + std::string(path);
    for (const char* ext : extensions) {
        std::string p = base + ext;
        if (isFile(p)) return p;
    }
    logDebug("[engine] assets: no file for " + std::string(path));
    return {};
}

std::shared_ptr<const TextAsset> Assets::loadText(std::string_view path) {
    std::string key(path);
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    // The empty extension comes last, for paths that already carry their own.
    std::string file = resolve(path, {".txt", ".tsv", ".json", ""});
    if (file.empty()) return nullptr;
    auto asset = std::make_shared<TextAsset>();
    asset->name = lastSegment(path);
    if (!readFile(file, asset->text)) return nullptr;
    texts_[key] = asset;
    return asset;
}

// Uses no state of the object, so prefetchTemplate can run it on another thread. A file that could
// not be read leaves `read` false; one that could not be parsed sets `read` but leaves `tpl` null,
// and only that case is logged by loadTemplate.
Assets::ParsedTemplate Assets::readTemplate(const std::string& file, std::string name) {
    ParsedTemplate out;
    std::string text;
    if (!readFile(file, text)) return out;
    out.read = true;
    out.tpl = Template::parse(text, std::move(name), &out.error);
    return out;
}

std::shared_ptr<const Template> Assets::loadTemplate(std::string_view path) {
    std::string key(path);
    if (auto it = templates_.find(key); it != templates_.end()) return it->second;
    ParsedTemplate parsed;
    if (auto it = prefetched_.find(key); it != prefetched_.end()) {
        // Waits if the worker is still reading. A future gives its result only once, so the entry
        // is dropped and a good template moves on to the main cache.
        parsed = it->second.get();
        prefetched_.erase(it);
    } else {
        std::string file = resolve(path, {".json"});
        if (file.empty()) return nullptr;
        parsed = readTemplate(file, lastSegment(path));
    }
    if (!parsed.read) return nullptr;
    if (!parsed.tpl) {
        logError("[engine] template " + key + " unreadable: " + parsed.error);
        return nullptr;
    }
    templates_[key] = parsed.tpl;
    return parsed.tpl;
}

void Assets::prefetchTemplate(std::string_view path) {
    std::string key(path);
    // A template already loaded or on its way is not read a second time.
    if (templates_.contains(key) || prefetched_.contains(key)) return;
    std::string file = resolve(path, {".json"});
    if (file.empty()) return;
    try {
        // The file name is resolved before the thread starts, so the worker needs only its own
        // copies of the strings. The async policy makes the read start now instead of being
        // deferred until get().
        prefetched_.emplace(std::move(key),
                            std::async(std::launch::async, readTemplate, std::move(file), lastSegment(path)));
    } catch (const std::system_error&) {
        // No thread to spare: the template is read when it is asked for.
    }
}

// The material is not const and is shared: a change made through one caller's pointer shows for
// every holder of the same path.
std::shared_ptr<render::Material> Assets::loadMaterial(std::string_view path) {
    std::string key(path);
    if (auto it = materials_.find(key); it != materials_.end()) return it->second;
    std::string file = resolve(path, {".json"});
    if (file.empty()) return nullptr;
    std::string text;
    if (!readFile(file, text)) return nullptr;
    std::string error;
    auto m = render::parseMaterial(text, lastSegment(path), &error);
    if (!m) {
        logError("[engine] material " + key + " unreadable: " + error);
        return nullptr;
    }
    materials_[key] = m;
    return m;
}

std::shared_ptr<const AnimController> Assets::loadAnimController(std::string_view path) {
    std::string key(path);
    if (auto it = controllers_.find(key); it != controllers_.end()) return it->second;
    std::string file = resolve(path, {".json"});
    if (file.empty()) return nullptr;
    std::string text;
    if (!readFile(file, text)) return nullptr;
    std::string error;
    auto c = parseAnimController(text, &error);
    // Nothing is stored for a controller that fails to parse, so each further request reads the
    // file and logs again.
    if (!c) {
        logError("[engine] animator controller " + key + " unreadable: " + error);
        return nullptr;
    }
    controllers_[key] = c;
    return c;
}

std::shared_ptr<const NavArea> Assets::loadNavArea(std::string_view path) {
    std::string key(path);
    if (auto it = navAreas_.find(key); it != navAreas_.end()) return it->second;
    std::string file = resolve(path, {".json"});
    if (file.empty()) return nullptr;
    std::string text;
    if (!readFile(file, text)) return nullptr;
    std::vector<std::string> errors;
    auto area = NavArea::parse(text, &errors);
    for (const std::string& e : errors) logError("[engine] nav area " + key + ": " + e);
    // Whatever the parser returned is stored even when it reported errors, so they are logged once
    // and not on each request.
    navAreas_[key] = area;
    return area;
}

std::shared_ptr<const Sprite> Assets::loadSprite(std::string_view path) {
    std::string key(path);
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    std::string file = resolve(path, {".png"});
    if (file.empty()) return nullptr;
    std::string bytes;
    // 24 bytes reach just past the height: 8 of signature, 8 of chunk length and type, then 4 each
    // for width and height.
    if (!readFile(file, bytes, 24) || bytes.size() < 24 || std::memcmp(bytes.data(), "\x89PNG", 4) != 0) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = lastSegment(path);
    // The IHDR chunk holds the native size; pixels are decoded by the renderer when it needs them.
    auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    sprite->width = static_cast<int>(be32(p + 16));
    sprite->height = static_cast<int>(be32(p + 20));
    sprites_[key] = sprite;
    return sprite;
}

std::shared_ptr<const AudioClip> Assets::loadClip(std::string_view path) {
    std::string key(path);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    std::string file = resolve(path, {".wav", ".ogg"});
    if (file.empty()) return nullptr;
    std::string bytes;
    // A file shorter than 44 bytes still becomes a clip; it just skips the header reading below.
    if (!readFile(file, bytes, 44)) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = lastSegment(path);
    // Length from a canonical PCM WAV header; other files report 0 until the audio backend decodes them.
    if (bytes.size() >= 44 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
        auto le32 = [&](size_t o) {
            auto* q = reinterpret_cast<const unsigned char*>(bytes.data() + o);
            return uint32_t(q[0]) | (uint32_t(q[1]) << 8) | (uint32_t(q[2]) << 16) | (uint32_t(q[3]) << 24);
        };
        uint32_t byteRate = le32(28);
        uint32_t dataSize = le32(40);
        // For example, 352800 data bytes at 176400 bytes per second last 2 seconds. The check
        // avoids dividing by zero.
        if (byteRate > 0) clip->lengthSeconds = static_cast<float>(dataSize) / static_cast<float>(byteRate);
    }
    clips_[key] = clip;
    return clip;
}

void Assets::unloadUnused() {
    // A use count of 1 means the cache holds the last reference. Objects in use elsewhere stay, so
    // their holders and later loads keep sharing one copy; a dropped one is read from disk again
    // when next requested.
    auto trim = [](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();)
            it = it->second.use_count() == 1 ? cache.erase(it) : std::next(it);
    };
    trim(texts_);
    trim(templates_);
    trim(sprites_);
    trim(clips_);
}

}  // namespace engine
