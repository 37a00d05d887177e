/*
 * Compares SHA-256 and HMAC-SHA256 results with known digests written as hex. Each text is hashed
 * once in a single call and again through update() in pieces, so the buffering between blocks is
 * tested along with the hash itself. The keyed test varies the key length around the 64-byte
 * block, where HMAC changes how it prepares the key.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/Sha256.h"

namespace {

using engine::Sha256;

// Writes the high half of each byte first, in lower case to match the tables: 0xe3 becomes "e3".
// The unsigned type matters, since a negative char would index outside the digits.
std::string hex(const Sha256::Digest& d) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : d) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 0xF]);
    }
    return out;
}

// The published examples, and the lengths around the padding's edges (55 bytes fit one block with the length,
// 56 need a second; 64 and 120 fill a block exactly).
TEST(Sha256Test, HashesMatchThePublishedValues) {
    struct Case {
        std::string text;
        const char* digest;
    };
    // SHA-256 adds one marker byte and an 8-byte length. So 55 + 9 = 64 fills one block and 56 + 9
    // = 65 needs a second, while 119 + 9 = 128 fills two and 120 needs a third.
    const std::vector<Case> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hex(Sha256::hash(c.text)), c.digest) << c.text.size() << " bytes";
        // The same bytes given in pieces of every size up to two blocks hash alike.
        for (size_t piece : {1u, 3u, 55u, 63u, 64u, 65u, 127u}) {
            // A new hasher for each piece size, so no state carries over from the previous round.
            Sha256 h;
            // substr cuts the last piece to what is left: 120 bytes in pieces of 55 arrive as 55,
            // 55 and 10. Empty text skips the loop, so finish() must also work with no update()
            // before it. Going through string_view avoids copying a string for each piece.
            for (size_t at = 0; at < c.text.size(); at += piece) h.update(std::string_view(c.text).substr(at, piece));
            EXPECT_EQ(hex(h.finish()), c.digest) << c.text.size() << " bytes in pieces of " << piece;
        }
    }
}

// The published HMAC-SHA256 examples: short keys, and keys longer than a block (hashed first).
TEST(Sha256Test, KeyedHashesMatchThePublishedValues) {
    struct Case {
        std::string key;
        std::string message;
        const char* mac;
    };
    // A 131-byte key is over the block size and is first reduced to its 32-byte hash; shorter keys
    // are padded with zero bytes to 64. The 64-byte key sits on the boundary and must be used as
    // it is, so a comparison that is off by one would fail there.
    const std::vector<Case> cases = {
        {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {std::string(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
         "hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
        {std::string(64, 'k'), "exactly one block of key",
         "baa93ea4ccc7062ed6870c5e7937dbd35ad7791df4e29df9addeb429ff491acf"},
        {"", "no key", "361d4a2a0ab0e4000a7b58984bff4b5c2f863bd6af493de112b2510370a360a8"},
    };
    // The key goes in as a pointer with a length, so its bytes need not be text or end in a zero.
    for (const Case& c : cases)
        EXPECT_EQ(hex(Sha256::hmac(reinterpret_cast<const unsigned char*>(c.key.data()), c.key.size(), c.message)),
                  c.mac)
            << c.key.size() << "-byte key, " << c.message.size() << "-byte message";
}

}  // namespace
