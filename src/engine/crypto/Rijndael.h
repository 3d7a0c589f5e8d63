// Rijndael with a 32-byte key and a 32-byte block (Nk = Nb = 8, 14 rounds). This is not AES,
// whose block is 16 bytes, and no maintained library offers it; the feed's server expects it.
// Encryption only, in CBC mode with zero padding; round tables are built at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Rijndael {
public:
    static constexpr size_t KeyBytes = 32;
    static constexpr size_t BlockBytes = 32;

    explicit Rijndael(std::span<const uint8_t, KeyBytes> key);

    // One block, in and out may be the same bytes.
    void EncryptBlock(const uint8_t* in, uint8_t* out) const;

    // CBC with zero padding: the last block is filled up with zero bytes, a plaintext that ends
    // on a block boundary gets no extra block, and an empty one gives an empty ciphertext.
    static std::vector<uint8_t> EncryptCbcZeroPadding(std::span<const uint8_t, KeyBytes> key,
                                                      std::span<const uint8_t, BlockBytes> iv,
                                                      std::span<const uint8_t> plaintext);

private:
    static constexpr int Columns = 8; // Nb: 32-bit words of a block
    static constexpr int Rounds = 14;

    std::array<uint32_t, Columns*(Rounds + 1)> _roundKeys{};
};

} // namespace engine
