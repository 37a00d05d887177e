/*
 * Produces and checks hex HMAC-SHA256 signatures with a key that the constructor draws at random
 * and open() swaps for a stored or newly made one. Signatures made before that swap therefore stop
 * verifying after it. Keys and ids share one random source and one hex encoding, and the process
 * aborts if that source fails.
 */
#include "engine/services/ReceiptSigner.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/services/DurableFile.h"
#include "engine/services/Sha256.h"

namespace engine {

namespace {

constexpr char kHex[] = "0123456789abcdef";

std::string toHex(const unsigned char* data, size_t size) {
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out.push_back(kHex[data[i] >> 4]);
        out.push_back(kHex[data[i] & 0xF]);
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts both letter cases; on failure `out` may hold a partial result. "3f" becomes 3 * 16 + 15
// = 63. Empty text succeeds with no bytes, so the caller has to check the length itself.
bool fromHex(std::string_view text, std::vector<unsigned char>& out) {
    if (text.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = hexValue(text[i]);
        const int lo = hexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

// Straight from the kernel's random source, the one a crypto library's generator would seed from.
bool systemRandom(unsigned char* out, size_t size) {
    // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop
    // advances by what arrived until the buffer is full.
    while (size > 0) {
        ssize_t got = getrandom(out, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

std::vector<unsigned char> randomKey() {
    std::vector<unsigned char> key(ReceiptSigner::kKeyBytes);
    if (!systemRandom(key.data(), key.size())) {
        // The system's random source failed: signing with a guessable key is worse than not running.
        logError("[store] no random source for the receipt key");
        std::abort();
    }
    return key;
}

}  // namespace

std::string ReceiptSigner::randomHex(size_t bytes) {
    std::vector<unsigned char> data(bytes);
    if (!systemRandom(data.data(), data.size())) {
        logError("[store] no random source for an id");
        std::abort();
    }
    return toHex(data.data(), data.size());
}

ReceiptSigner::ReceiptSigner() : key_(randomKey()) {}

bool ReceiptSigner::open(const std::string& folder, std::string* error) {
    const std::string path = folder + "/" + kKeyFileName;
    if (auto text = DurableFile::read(path)) {
        std::vector<unsigned char> key;
        std::string_view view(*text);
        while (!view.empty() && (view.back() == '\n' || view.back() == '\r')) view.remove_suffix(1);
        if (fromHex(view, key) && key.size() == kKeyBytes) {
            key_ = std::move(key);
            return true;
        }
        logError("[store] the receipt key in " + path + " is unreadable: a new key is made, older receipts fail");
    }
    // Set before anything is written, so a storage failure still leaves a working key in memory.
    // The newline written below is stripped again by the read above.
    key_ = randomKey();
    if (!DurableFile::makeFolder(folder, error)) return false;
    return DurableFile::replace(path, toHex(key_.data(), key_.size()) + "\n", error, 0600);
}

std::string ReceiptSigner::sign(std::string_view payload) const {
    const Sha256::Digest mac = Sha256::hmac(key_.data(), key_.size(), payload);
    return toHex(mac.data(), mac.size());
}

bool ReceiptSigner::verify(std::string_view payload, std::string_view signature) const {
    const std::string expected = sign(payload);
    // The loop indexes both strings by the length of `expected`, so a different length has to be
    // ruled out first. A signature with upper-case letters fails, as sign() writes lower case.
    if (signature.size() != expected.size()) return false;
    // Every byte is compared whatever the first difference, so the time taken tells nothing of where it is.
    unsigned char differ = 0;
    for (size_t i = 0; i < expected.size(); ++i) differ |= static_cast<unsigned char>(expected[i] ^ signature[i]);
    return differ == 0;
}

}  // namespace engine
