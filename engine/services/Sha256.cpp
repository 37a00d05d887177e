/*
 * Computes SHA-256 over input fed in pieces, and HMAC on top of it. update() hands full 64-byte
 * blocks to block(), which folds them into the eight state words, and buffers the remainder;
 * finish() pads that remainder and writes the state out. finish() doesn't restore the starting
 * state, so an object serves one message.
 */
#include "engine/services/Sha256.h"

#include <cstring>

namespace engine {

namespace {

// The first 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// `n` must be from 1 to 31: with 0 the left shift would be by 32, which is undefined for a 32-bit
// value.
constexpr uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

// The first 32 bits of the fractional parts of the square roots of the first 8 primes.
Sha256::Sha256()
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::block(const unsigned char* p) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = (uint32_t(p[i * 4]) << 24) | (uint32_t(p[i * 4 + 1]) << 16) | (uint32_t(p[i * 4 + 2]) << 8) |
               uint32_t(p[i * 4 + 3]);
    // Stretches the 16 message words to one per round; the sums wrap modulo 2^32, as the algorithm
    // needs.
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
        const uint32_t ch = (e & f) ^ (~e & g);
        const uint32_t t1 = h + s1 + ch + kRound[i] + w[i];
        const uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
        const uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
        const uint32_t t2 = s0 + maj;
        // The variables move down one place, starting from h so that their old values are read
        // before being overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Added to the old state rather than stored over it, which chains this block to the ones
    // before.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    state_[5] += f;
    state_[6] += g;
    state_[7] += h;
}

void Sha256::update(const unsigned char* data, size_t size) {
    length_ += size;
    // Bytes left from an earlier call come first. With 10 buffered and 150 arriving, 54 complete a
    // block, 64 are hashed straight from the input and 32 stay buffered.
    if (buffered_ > 0) {
        const size_t take = std::min(size, kBlockBytes - buffered_);
        std::memcpy(buffer_.data() + buffered_, data, take);
        buffered_ += take;
        data += take;
        size -= take;
        if (buffered_ < kBlockBytes) return;
        block(buffer_.data());
        buffered_ = 0;
    }
    for (; size >= kBlockBytes; data += kBlockBytes, size -= kBlockBytes) block(data);
    if (size > 0) {
        std::memcpy(buffer_.data(), data, size);
        buffered_ = size;
    }
}

Sha256::Digest Sha256::finish() {
    // A one bit, zeros up to 8 bytes short of a block's end, then the length in bits, big-endian.
    const uint64_t bits = length_ * 8;
    // The bit count is taken above because these updates add to length_ too. For "abc" it is 24:
    // the 0x80 byte makes 4 buffered, 52 zeros reach 56, and the length fills the block. With 56
    // to 63 bytes buffered at the start, the padding spills into a second block.
    const unsigned char one = 0x80;
    update(&one, 1);
    const unsigned char zero = 0;
    while (buffered_ != kBlockBytes - 8) update(&zero, 1);
    unsigned char tail[8];
    for (int i = 0; i < 8; ++i) tail[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    update(tail, 8);
    Digest out{};
    // State words go out high byte first: 0x6a09e667 would give 6a, 09, e6, 67.
    for (size_t i = 0; i < 8; ++i)
        for (size_t k = 0; k < 4; ++k) out[i * 4 + k] = static_cast<unsigned char>(state_[i] >> (24 - 8 * k));
    return out;
}

Sha256::Digest Sha256::hash(std::string_view text) {
    Sha256 h;
    h.update(text);
    return h.finish();
}

Sha256::Digest Sha256::hmac(const unsigned char* key, size_t keySize, std::string_view message) {
    // A key longer than a block is hashed first; a shorter one is padded with zeros.
    std::array<unsigned char, kBlockBytes> k{};
    if (keySize > kBlockBytes) {
        Sha256 h;
        h.update(key, keySize);
        const Digest d = h.finish();
        std::memcpy(k.data(), d.data(), d.size());
    } else if (keySize > 0) {
        std::memcpy(k.data(), key, keySize);
    }
    // The two pad values make the inner and outer hashes start from different keyed blocks.
    // Hashing the inner digest again under the key keeps a message from being extended without
    // knowing the key.
    std::array<unsigned char, kBlockBytes> pad{};
    for (size_t i = 0; i < kBlockBytes; ++i) pad[i] = k[i] ^ 0x36;
    Sha256 inner;
    inner.update(pad.data(), pad.size());
    inner.update(message);
    const Digest innerDigest = inner.finish();
    for (size_t i = 0; i < kBlockBytes; ++i) pad[i] = k[i] ^ 0x5c;
    Sha256 outer;
    outer.update(pad.data(), pad.size());
    outer.update(innerDigest.data(), innerDigest.size());
    return outer.finish();
}

}  // namespace engine
