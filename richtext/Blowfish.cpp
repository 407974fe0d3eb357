/*
 * Implements the TBlowfish cipher and the literal-notation reader StrToCharArray. Set_Passwd
 * rebuilds PA and SB from the initial tables and a key. Encrypt and Decrypt then run every 8-byte
 * block through EncryptPair or DecryptPair, which share the round function F and only read the
 * tables. ReadLE turns the bytes of a block into two words and WriteLE turns them back, so the
 * byte order is the same on every platform. StrToCharArray stands apart and uses no cipher state.
 */
#include "richtext/Blowfish.h"

#include "richtext/BlowfishTables.h"

#include <cstddef>

namespace zul {

namespace {

// The first byte is the least significant: bytes 01 02 03 04 give 0x04030201.
std::uint32_t ReadLE(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void WriteLE(std::uint32_t w, std::uint8_t* p) {
    p[0] = std::uint8_t(w);
    p[1] = std::uint8_t(w >> 8);
    p[2] = std::uint8_t(w >> 16);
    p[3] = std::uint8_t(w >> 24);
}

} // namespace

TBlowfish::TBlowfish() {
    Reset();
}

TBlowfish::~TBlowfish() {
    Reset();
    // Keep the compiler from dropping the overwrite as a dead store.
    asm volatile("" : : "r"(this) : "memory");
}

void TBlowfish::Reset() {
    // Each S-box entry keeps only the low 16 bits of its initial value.
    PA = kBlowfishInitP;
    for (std::size_t k = 0; k < 4; ++k) {
        for (std::size_t j = 0; j < 256; ++j)
            SB[k][j] = std::uint16_t(kBlowfishInitS[k][j]);
    }
}

// The entries are 16 bits wide, so the result stays below 2^18.
std::uint32_t TBlowfish::F(std::uint32_t x) const {
    const std::uint32_t a = SB[0][x & 0xFF], b = SB[1][(x >> 8) & 0xFF];
    const std::uint32_t c = SB[2][(x >> 16) & 0xFF], d = SB[3][x >> 24];
    return ((a + b) ^ c) + d;
}

// Returns the output pair as (first word, second word) = (R, L) of the rounds.
void TBlowfish::EncryptPair(std::uint32_t& L, std::uint32_t& R) const {
    // PA[0] enters first. Each loop pass is two Feistel rounds over PA[1..16] in order, and PA[17]
    // is applied last, so the 8 passes make the 16 rounds.
    std::uint32_t l = L ^ PA[0], r = R;
    for (std::size_t i = 0; i < 8; ++i) {
        r ^= F(l) ^ PA[2 * i + 1];
        l ^= F(r) ^ PA[2 * i + 2];
    }
    r ^= PA[17];
    // The halves are not swapped back after the last round, which is why the first output word is
    // r.
    L = r;
    R = l;
}

void TBlowfish::DecryptPair(std::uint32_t& L, std::uint32_t& R) const {
    // Walks the subkeys in reverse, PA[17] first and PA[0] last, and so undoes EncryptPair with
    // the same F.
    std::uint32_t l = L ^ PA[17], r = R;
    for (std::size_t i = 0; i < 8; ++i) {
        r ^= F(l) ^ PA[16 - 2 * i];
        l ^= F(r) ^ PA[15 - 2 * i];
    }
    r ^= PA[0];
    L = r;
    R = l;
}

void TBlowfish::Set_Passwd(std::string_view APwd) {
    // Reset comes first, so a repeated call never mixes two keys and an empty key leaves the
    // initial tables when it throws.
    Reset();
    if (APwd.empty())
        throw EBlowfishError("Password may not be zero");
    const std::size_t n = APwd.size();
    // Key bytes wrap around: for key "ab", PA[0] is built from a, b, a, b with the first byte
    // lowest, and the 18 words use key positions 0 to 71.
    auto key = [&](std::size_t m) { return std::uint32_t(std::uint8_t(APwd[m % n])); };
    for (std::size_t i = 0; i < 18; ++i)
        PA[i] = key(4 * i) | key(4 * i + 1) << 8 | key(4 * i + 2) << 16 | key(4 * i + 3) << 24;

    // Starting from an all-zero block, each output replaces the next pair of subkeys, then S-box
    // entries, and is fed back as the next input. Later encryptions therefore already use the
    // entries written before them.
    std::uint32_t L = 0, R = 0;
    for (std::size_t i = 0; i < 18; i += 2) {
        EncryptPair(L, R);
        PA[i] = L;
        PA[i + 1] = R;
    }
    for (std::size_t k = 0; k < 4; ++k) {
        for (std::size_t j = 0; j < 256; j += 2) {
            EncryptPair(L, R);
            // Only the low 16 bits of each output word fit an entry.
            SB[k][j] = std::uint16_t(L);
            SB[k][j + 1] = std::uint16_t(R);
        }
    }
}

bool TBlowfish::Encrypt(TCharArray& AnsiChar) const {
    // Length 5 becomes 8, length 8 becomes 16 and length 0 becomes 8, so at least one zero byte is
    // always appended.
    AnsiChar.resize((AnsiChar.size() / 8 + 1) * 8, 0);
    for (std::size_t i = 0; i < AnsiChar.size(); i += 8) {
        std::uint8_t* block = AnsiChar.data() + i;
        std::uint32_t L = ReadLE(block), R = ReadLE(block + 4);
        EncryptPair(L, R);
        WriteLE(L, block);
        WriteLE(R, block + 4);
    }
    return true;
}

bool TBlowfish::Decrypt(TCharArray& AnsiChar) {
    // Checked before any block is touched, so a rejected array stays as it was.
    if (AnsiChar.size() % 8 != 0) {
        FErrorText = "Blowfish requires the input to be a multiple of 8 bytes (64bits) to work.";
        return false;
    }
    for (std::size_t i = 0; i < AnsiChar.size(); i += 8) {
        std::uint8_t* block = AnsiChar.data() + i;
        std::uint32_t L = ReadLE(block), R = ReadLE(block + 4);
        DecryptPair(L, R);
        WriteLE(L, block);
        WriteLE(R, block + 4);
    }
    return true;
}

void StrToCharArray(std::string_view S, TCharArray& A) {
    A.clear();
    A.reserve(S.size());
    const std::size_t L = S.size();
    std::size_t pos = 0; // 0-based; the last position is L - 1
    while (pos < L) {
        const char c = S[pos];
        if (c == '#') {
            // A '#' in one of the last two positions gives no byte at all.
            if (pos + 2 >= L) { // a "#" needs two characters after it to start a code
                ++pos;
                continue;
            }
            std::size_t j = pos + 1;
            unsigned value = 0;
            while (j < L && S[j] >= '0' && S[j] <= '9') {
                // Accumulation stops once value passes 255, so long digit runs cannot overflow; j
                // still consumes the digits.
                if (value <= 255)
                    value = value * 10 + unsigned(S[j] - '0');
                ++j;
            }
            // '#65' gives byte 65 and continues after the digits. '#300' or '#x' emits '#' itself
            // and rescans from the next character.
            if (j > pos + 1 && value <= 255) {
                A.push_back(std::uint8_t(value));
                pos = j;
            } else {
                A.push_back(std::uint8_t('#'));
                ++pos;
            }
        } else if (c == '\'') {
            // The run stops before the last position or at a "#"; a run stopped by "#"
            // ends with the closing quote, which is dropped again.
            std::size_t k = pos + 1;
            std::size_t copied = 0;
            // The run never copies the last character of S. When it stops there, pos lands on that
            // character and the outer loop handles it; a closing quote there opens an empty run
            // and is dropped.
            while (k + 1 < L && S[k] != '#') {
                A.push_back(std::uint8_t(S[k]));
                ++copied;
                ++k;
            }
            if (copied > 0 && k + 1 < L && S[k] == '#')
                A.pop_back();
            pos = k;
        } else {
            A.push_back(std::uint8_t(c));
            ++pos;
        }
    }
}

} // namespace zul
