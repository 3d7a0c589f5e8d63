// The 32-byte-block cipher against published single-block vectors and against libmcrypt's
// rijndael-256 in CBC mode, on random keys, vectors and plaintexts of every interesting length.
#include "engine/crypto/Rijndael.h"

#include <gtest/gtest.h>
#include <mcrypt.h>

#include <random>
#include <string>
#include <vector>

namespace {

using engine::Rijndael;
using Bytes = std::vector<uint8_t>;

Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// libmcrypt pads nothing itself: the caller hands it whole blocks filled up with zeros.
Bytes McryptEncrypt(Bytes key, Bytes iv, Bytes plaintext) {
    plaintext.resize((plaintext.size() + 31) / 32 * 32, 0);
    MCRYPT td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                   const_cast<char*>("cbc"), nullptr);
    EXPECT_TRUE(td != MCRYPT_FAILED);
    EXPECT_EQ(mcrypt_generic_init(td, key.data(), static_cast<int>(key.size()), iv.data()), 0);
    if (!plaintext.empty()) {
        EXPECT_EQ(mcrypt_generic(td, plaintext.data(), static_cast<int>(plaintext.size())), 0);
    }
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    return plaintext;
}

Bytes Encrypt(const Bytes& key, const Bytes& iv, const Bytes& plaintext) {
    return Rijndael::EncryptCbcZeroPadding(std::span<const uint8_t, 32>(key.data(), 32),
                                           std::span<const uint8_t, 32>(iv.data(), 32), plaintext);
}

TEST(Rijndael, PublishedSingleBlockVectors) {
    struct Vector {
        const char* key;
        const char* plaintext;
        const char* ciphertext;
    };
    // Brian Gladman's example (as Bouncy Castle lists it) and the 256-bit block vector of
    // the faest reference tests.
    const Vector vectors[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
         "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
         "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
        {"8000000000000000000000000000000000000000000000000000000000000000",
         "0000000000000000000000000000000000000000000000000000000000000000",
         "e62abce069837b65309be4eda2c0e149fe56c07b7082d3287f592c4a4927a277"},
    };
    const Bytes zeroIv(32, 0);
    for (const Vector& v : vectors) {
        EXPECT_EQ(Encrypt(FromHex(v.key), zeroIv, FromHex(v.plaintext)), FromHex(v.ciphertext))
            << v.key;
    }
}

TEST(Rijndael, CbcWithZeroPaddingMatchesLibmcryptAtEveryLength) {
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> byte(0, 255);
    const auto randomBytes = [&](size_t n) {
        Bytes bytes(n);
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(byte(random));
        }
        return bytes;
    };
    const size_t lengths[] = {0, 1, 15, 16, 31, 32, 33, 63, 64, 65, 95, 96, 97, 200, 1024};
    for (const size_t length : lengths) {
        for (int trial = 0; trial < 4; ++trial) {
            const Bytes key = randomBytes(32);
            const Bytes iv = randomBytes(32);
            Bytes plaintext = randomBytes(length);
            // A plaintext ending in zero bytes is where padding could be mistaken for data.
            if (trial == 3 && length > 0) {
                plaintext.back() = 0;
            }
            const Bytes ours = Encrypt(key, iv, plaintext);
            EXPECT_EQ(ours.size(), (length + 31) / 32 * 32) << "length " << length;
            EXPECT_EQ(ours, McryptEncrypt(key, iv, plaintext)) << "length " << length;
        }
    }
}

} // namespace
