#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Signs and checks the store's receipts with a keyed hash (HMAC-SHA256). The key is made at random for each
// install and kept in the store's folder, readable by the owner alone; it is never logged and no key is built in.
class ReceiptSigner {
public:
    static constexpr const char* kKeyFileName = "store-key";
    static constexpr size_t kKeyBytes = 32;

    // A fresh random key held in memory only (a run without a data dir).
    ReceiptSigner();

    // Reads the key of `folder`, or makes and stores one when the file is missing. A key file that is not a
    // key (wrong length, not hex) is replaced by a new key, so the receipts signed with the lost key no longer
    // pass; that is logged. False, with `error`, when no key could be stored: the signer then keeps a key for
    // this run only.
    bool open(const std::string& folder, std::string* error = nullptr);

    // The signature of `payload`, as 64 lower-case hex digits.
    std::string sign(std::string_view payload) const;
    // True when `signature` is the signature of `payload`; compared in constant time.
    bool verify(std::string_view payload, std::string_view signature) const;
    // `bytes` random bytes from the system's source, as hex (transaction ids).
    static std::string randomHex(size_t bytes);

private:
    std::vector<unsigned char> key_;
};

}  // namespace engine
