#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// The SHA-256 hash (FIPS 180-4) and its keyed form HMAC-SHA256 (RFC 2104), for the store's receipts. Kept in the
// engine so a start does not load and relocate a whole crypto library for the few receipts a run signs.
class Sha256 {
public:
    static constexpr size_t kDigestBytes = 32;
    static constexpr size_t kBlockBytes = 64;
    using Digest = std::array<unsigned char, kDigestBytes>;

    Sha256();
    void update(const unsigned char* data, size_t size);
    void update(std::string_view text) { update(reinterpret_cast<const unsigned char*>(text.data()), text.size()); }
    // The hash of everything given so far; the object is then spent.
    Digest finish();

    static Digest hash(std::string_view text);
    static Digest hmac(const unsigned char* key, size_t keySize, std::string_view message);

private:
    void block(const unsigned char* data);
    std::array<uint32_t, 8> state_;
    std::array<unsigned char, kBlockBytes> buffer_{};
    size_t buffered_ = 0;
    uint64_t length_ = 0;  // bytes hashed
};

}  // namespace engine
