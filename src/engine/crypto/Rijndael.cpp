// The cipher's tables (S-box and the four combined SubBytes/ShiftRows/MixColumns tables, made
// by constexpr code from the field arithmetic), the key schedule, one block and CBC.
#include "engine/crypto/Rijndael.h"

namespace engine {

namespace {

// Encrypts byte strings in 32-byte blocks, doing each main round as four table lookups and a round
// key per column. The constructor expands the key into 120 words, which EncryptBlock then only
// reads: eight before the first round and eight in each of the 14 rounds. EncryptCbcZeroPadding
// builds a cipher for each call and chains the blocks through it in place. Words are big-endian
// throughout, with row 0 in the top byte, and the tables, loads and stores all depend on that.
constexpr uint8_t Times2(uint8_t x) {
    // When the top bit is shifted out, the xor with 0x1b reduces the result back into the field:
    // 0x40 gives 0x80, and 0x80 gives 0x1b.
    return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1b : 0x00));
}

constexpr uint8_t RotateLeft(uint8_t x, int n) {
    return static_cast<uint8_t>((x << n) | (x >> (8 - n)));
}

// The multiplicative inverse in GF(2^8) followed by the affine map. p walks the field's
// non-zero elements as powers of 3 while q walks the same powers of 3's inverse, so q is always
// p's inverse: 255 steps, which every compiler's constant evaluation allows.
constexpr std::array<uint8_t, 256> MakeSBox() {
    std::array<uint8_t, 256> box{};
    uint8_t p = 1;
    uint8_t q = 1;
    // The first pass gives p = 3 and q = 0xf6, whose affine image 0x7b goes to box[3]. The test
    // comes last because p starts at its final value; the last pass fills box[1].
    do {
        p = static_cast<uint8_t>(p ^ Times2(p));
        q = static_cast<uint8_t>(q ^ (q << 1));
        q = static_cast<uint8_t>(q ^ (q << 2));
        q = static_cast<uint8_t>(q ^ (q << 4));
        if ((q & 0x80) != 0) {
            q = static_cast<uint8_t>(q ^ 0x09);
        }
        box[p] = static_cast<uint8_t>(q ^ RotateLeft(q, 1) ^ RotateLeft(q, 2) ^ RotateLeft(q, 3) ^
                                      RotateLeft(q, 4) ^ 0x63);
    } while (p != 1);
    box[0] = 0x63; // zero has no inverse
    return box;
}

constexpr std::array<uint8_t, 256> SBox = MakeSBox();

constexpr uint32_t RotateRight(uint32_t w, int n) {
    // Table 0 asks for a rotation by 0, which would otherwise shift by 32, undefined for a 32-bit
    // word.
    return n == 0 ? w : (w >> n) | (w << (32 - n));
}

// Table t holds, for an S-box input byte in row t, its column after MixColumns, big-endian.
constexpr std::array<std::array<uint32_t, 256>, 4> MakeRoundTables() {
    std::array<std::array<uint32_t, 256>, 4> tables{};
    for (size_t x = 0; x < 256; ++x) {
        const uint8_t s = SBox[x];
        // For x = 0 the S-box gives 0x63, so the column is 0xc66363a5 (2s, s, s, 3s); table 1
        // holds it turned by one byte, 0xa5c66363.
        const uint32_t column = static_cast<uint32_t>(Times2(s)) << 24 |
                                static_cast<uint32_t>(s) << 16 | static_cast<uint32_t>(s) << 8 |
                                static_cast<uint32_t>(Times2(s) ^ s);
        for (int t = 0; t < 4; ++t) {
            tables[static_cast<size_t>(t)][x] = RotateRight(column, 8 * t);
        }
    }
    return tables;
}

constexpr std::array<std::array<uint32_t, 256>, 4> RoundTables = MakeRoundTables();

// ShiftRows offsets of rows 1, 2 and 3 for a block of eight columns.
constexpr int Shift1 = 1;
constexpr int Shift2 = 3;
constexpr int Shift3 = 4;

uint32_t SubWord(uint32_t w) {
    return static_cast<uint32_t>(SBox[w >> 24]) << 24 |
           static_cast<uint32_t>(SBox[(w >> 16) & 0xff]) << 16 |
           static_cast<uint32_t>(SBox[(w >> 8) & 0xff]) << 8 | SBox[w & 0xff];
}

uint32_t LoadWord(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

void StoreWord(uint32_t w, uint8_t* p) {
    p[0] = static_cast<uint8_t>(w >> 24);
    p[1] = static_cast<uint8_t>(w >> 16);
    p[2] = static_cast<uint8_t>(w >> 8);
    p[3] = static_cast<uint8_t>(w);
}

} // namespace

Rijndael::Rijndael(std::span<const uint8_t, KeyBytes> key) {
    constexpr size_t KeyWords = KeyBytes / 4;
    for (size_t i = 0; i < KeyWords; ++i) {
        _roundKeys[i] = LoadWord(key.data() + 4 * i);
    }
    uint8_t roundConstant = 1;
    for (size_t i = KeyWords; i < _roundKeys.size(); ++i) {
        uint32_t w = _roundKeys[i - 1];
        if (i % KeyWords == 0) {
            // Every eighth word is rotated left by a byte (0x01020304 becomes 0x02030401),
            // substituted and mixed with the round constant. The constant doubles in the field, so
            // after 0x80 comes 0x1b.
            w = SubWord(w << 8 | w >> 24) ^ static_cast<uint32_t>(roundConstant) << 24;
            roundConstant = Times2(roundConstant);
        } else if (i % KeyWords == 4) {
            // With an eight-word key the schedule substitutes once more halfway through each
            // group, without rotation or constant.
            w = SubWord(w);
        }
        _roundKeys[i] = _roundKeys[i - KeyWords] ^ w;
    }
}

void Rijndael::EncryptBlock(const uint8_t* in, uint8_t* out) const {
    std::array<uint32_t, Columns> state{};
    std::array<uint32_t, Columns> next{};
    for (int c = 0; c < Columns; ++c) {
        state[static_cast<size_t>(c)] = LoadWord(in + 4 * c) ^ _roundKeys[static_cast<size_t>(c)];
    }
    const auto at = [&state](int column) { return state[static_cast<size_t>(column % Columns)]; };
    for (int round = 1; round < Rounds; ++round) {
        for (int c = 0; c < Columns; ++c) {
            // Each output column draws on four input columns, so results go to next and state
            // stays whole until the round is done. Column 6 reads columns 6, 7, 1 and 2, wrapping
            // at eight.
            next[static_cast<size_t>(c)] = RoundTables[0][at(c) >> 24] ^
                                           RoundTables[1][(at(c + Shift1) >> 16) & 0xff] ^
                                           RoundTables[2][(at(c + Shift2) >> 8) & 0xff] ^
                                           RoundTables[3][at(c + Shift3) & 0xff] ^
                                           _roundKeys[static_cast<size_t>(round * Columns + c)];
        }
        state = next;
    }
    for (int c = 0; c < Columns; ++c) {
        // The last round has no MixColumns, so it takes plain S-box bytes instead of the round
        // tables.
        next[static_cast<size_t>(c)] =
            (static_cast<uint32_t>(SBox[at(c) >> 24]) << 24 |
             static_cast<uint32_t>(SBox[(at(c + Shift1) >> 16) & 0xff]) << 16 |
             static_cast<uint32_t>(SBox[(at(c + Shift2) >> 8) & 0xff]) << 8 |
             SBox[at(c + Shift3) & 0xff]) ^
            _roundKeys[static_cast<size_t>(Rounds * Columns + c)];
    }
    // The output is written only after all input has been read, which is what lets in and out be
    // the same block.
    for (int c = 0; c < Columns; ++c) {
        StoreWord(next[static_cast<size_t>(c)], out + 4 * c);
    }
}

std::vector<uint8_t> Rijndael::EncryptCbcZeroPadding(std::span<const uint8_t, KeyBytes> key,
                                                     std::span<const uint8_t, BlockBytes> iv,
                                                     std::span<const uint8_t> plaintext) {
    const Rijndael cipher(key);
    // Rounds up: 33 bytes take 2 blocks, 64 also take 2, and 0 take none. The result carries
    // neither the iv nor the plaintext length.
    const size_t blocks = plaintext.size() / BlockBytes + (plaintext.size() % BlockBytes != 0);
    std::vector<uint8_t> out(plaintext.begin(), plaintext.end());
    out.resize(blocks * BlockBytes, 0);
    // Points at the iv for the first block and then at the previous ciphertext block inside out,
    // which is not resized in the loop, so the pointer stays valid.
    const uint8_t* chain = iv.data();
    for (size_t b = 0; b < blocks; ++b) {
        uint8_t* block = out.data() + b * BlockBytes;
        for (size_t i = 0; i < BlockBytes; ++i) {
            block[i] ^= chain[i];
        }
        cipher.EncryptBlock(block, block);
        chain = block;
    }
    return out;
}

} // namespace engine
