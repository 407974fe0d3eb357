/*
 * Checks the Blowfish initial tables, the TBlowfish cipher, and the StrToCharArray literal parser.
 * The table tests pin the end entries and a position-weighted checksum. StandardBlowfish, built
 * here from the same tables, must reproduce published vectors, which exercises every table entry
 * through its key schedule. The TBlowfish tests cover unkeyed vectors, blocks encrypted
 * independently, zero padding to the next multiple of 8, which key bytes count, empty-key refusal,
 * rekeying and Reset, and the Decrypt length rule with its error text.
 */
#include "richtext/Blowfish.h"

#include "richtext/BlowfishTables.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zul {
namespace {

// Copies the bytes as they are, with no change of encoding.
TCharArray Bytes(std::string_view s) {
    return TCharArray(s.begin(), s.end());
}

// Reads two hex digits per byte, so "0A1" gives the single byte 0x0A; an odd last digit is
// skipped, and a non-hex pair makes std::stoi throw.
TCharArray Hex(std::string_view hex) {
    TCharArray out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(std::uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// ---- The initial tables ----------------------------------------------------------------

TEST(BlowfishTables, FirstAndLastEntries) {
    // Only both ends of P and of the S boxes are pinned here; for S[1] to S[3] only the low 16
    // bits of entry 0 are compared.
    EXPECT_EQ(kBlowfishInitP[0], 0x243F6A88u);
    EXPECT_EQ(kBlowfishInitP[1], 0x85A308D3u);
    EXPECT_EQ(kBlowfishInitP[16], 0x9216D5D9u);
    EXPECT_EQ(kBlowfishInitP[17], 0x8979FB1Bu);
    EXPECT_EQ(kBlowfishInitS[0][0], 0xD1310BA6u);
    EXPECT_EQ(kBlowfishInitS[1][0] & 0xFFFF, 0x70E9u);
    EXPECT_EQ(kBlowfishInitS[2][0] & 0xFFFF, 0x5A68u);
    EXPECT_EQ(kBlowfishInitS[3][0] & 0xFFFF, 0xCE37u);
    EXPECT_EQ(kBlowfishInitS[3][255], 0x3AC372E6u);
}

// Guards the generated file against accidental edits: a position-weighted sum over all
// 1042 words, so a swapped or changed entry shows.
TEST(BlowfishTables, Checksum) {
    // Weights start at 1, so the first word counts too. A word below 2^32 times a weight of at
    // most 1042 stays below 2^43, so the uint64 sum never overflows before the reduction.
    std::uint64_t sum = 0, weight = 1;
    auto add = [&](std::uint32_t w) { sum = (sum + weight++ * w) % 0xFFFFFFFBull; };
    for (std::uint32_t w : kBlowfishInitP)
        add(w);
    for (const auto& box : kBlowfishInitS) {
        for (std::uint32_t w : box)
            add(w);
    }
    EXPECT_EQ(sum, 0x8EEE96CDull) << std::hex << sum;
}

// The published cipher over the same tables: its test vectors (by Eric Young) check every
// table entry that the key schedule touches, which is all of them.
class StandardBlowfish {
public:
    // The key is read four bytes at a time, big-endian, into each of the 18 P words. Then P and,
    // after it, the S boxes are replaced pair by pair with successive encryptions of a block that
    // starts as zero.
    explicit StandardBlowfish(const TCharArray& key) {
        P = kBlowfishInitP;
        S = kBlowfishInitS;
        // k runs over 72 key bytes, repeating a short key, so "ab" builds the same words as
        // "abababab", and bytes past the 72nd are never read.
        for (std::size_t i = 0, k = 0; i < 18; ++i) {
            std::uint32_t w = 0;
            for (int j = 0; j < 4; ++j, ++k)
                w = (w << 8) | key[k % key.size()];
            P[i] ^= w;
        }
        // L and R carry over from one encryption to the next, so each replaced pair depends on
        // every pair before it, and the order P, S[0] to S[3] matters.
        std::uint32_t L = 0, R = 0;
        for (std::size_t i = 0; i < 18; i += 2) {
            Encrypt(L, R);
            P[i] = L, P[i + 1] = R;
        }
        for (auto& box : S) {
            for (std::size_t j = 0; j < 256; j += 2) {
                Encrypt(L, R);
                box[j] = L, box[j + 1] = R;
            }
        }
    }
    // Sixteen rounds swap the halves after each step; the swap after the loop undoes the last of
    // them before the two final P words are applied.
    void Encrypt(std::uint32_t& L, std::uint32_t& R) const {
        for (std::size_t i = 0; i < 16; ++i) {
            L ^= P[i];
            R ^= F(L);
            std::swap(L, R);
        }
        std::swap(L, R);
        R ^= P[16];
        L ^= P[17];
    }

private:
    // Splits x into four bytes, with the high byte indexing S[0]; the uint32 additions wrap modulo
    // 2^32.
    std::uint32_t F(std::uint32_t x) const {
        return ((S[0][x >> 24] + S[1][(x >> 16) & 0xFF]) ^ S[2][(x >> 8) & 0xFF]) + S[3][x & 0xFF];
    }
    std::array<std::uint32_t, 18> P;
    std::array<std::array<std::uint32_t, 256>, 4> S;
};

TEST(BlowfishTables, PublishedCipherVectorsHold) {
    struct Case {
        const char *key, *plain, *cipher;
    };
    const Case kCases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    };
    for (const Case& c : kCases) {
        const StandardBlowfish bf(Hex(c.key));
        const TCharArray p = Hex(c.plain);
        // The eight plaintext bytes are packed big-endian, the first four into L and the last four
        // into R.
        std::uint32_t L = p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3];
        std::uint32_t R = p[4] << 24 | p[5] << 16 | p[6] << 8 | p[7];
        bf.Encrypt(L, R);
        char out[17];
        // %08X writes upper-case, zero-padded hex, which is the form used in the case table.
        std::snprintf(out, sizeof out, "%08X%08X", L, R);
        EXPECT_EQ(std::string(out), c.cipher) << "key " << c.key;
    }
}

// ---- The cipher --------------------------------------------------------------------------

TEST(Blowfish, InitialStateVectors) {
    struct Case {
        const char* name;
        TCharArray plain;
        TCharArray cipher;
    };
    // Encrypt always appends a zero padding block, so an empty array gives one block of ciphertext
    // and eight zero bytes give two identical blocks.
    const TCharArray zeroBlock = Hex("088B78BA18A1400D");
    const Case kCases[] = {
        {"empty array is one padding block", {}, zeroBlock},
        {"abc", Bytes("abc"), Hex("234B7ABA7912210D")},
        {"8 zero bytes, then the padding block", TCharArray(8, 0),
         Hex("088B78BA18A1400D088B78BA18A1400D")},
    };
    for (const Case& c : kCases) {
        TBlowfish bf;
        TCharArray data = c.plain;
        EXPECT_TRUE(bf.Encrypt(data));
        EXPECT_EQ(data, c.cipher) << c.name;
    }
}

// Equal plaintext blocks give equal cipher blocks, so no block is chained to the one before it;
// the 16 input bytes grow to 24 through the padding block.
TEST(Blowfish, EqualBlocksGiveEqualCipherBlocks) {
    TBlowfish bf;
    bf.Set_Passwd("key");
    TCharArray data = Bytes("same8bytsame8byt");
    bf.Encrypt(data);
    ASSERT_EQ(data.size(), 24u);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 8, data.begin() + 8));
    EXPECT_NE(TCharArray(data.begin(), data.begin() + 8), Bytes("same8byt"));
}

TEST(Blowfish, KeyedRoundTrips) {
    const std::string longKey(100, 'k');
    // The third key goes through its const char*, so the string_view ends at the embedded zero
    // byte and the key is one byte long.
    const char* const keys[] = {"a", "secret", " ", "\xff\x00\x80", "0123456789abcdefghij"};
    const std::string plains[] = {"",         "x",          "seven77",
                                  "exactly8", "nine bytes", std::string(1000, 'z')};
    for (std::string_view key : keys) {
        for (const std::string& plain : plains) {
            TBlowfish bf;
            bf.Set_Passwd(key);
            TCharArray data = Bytes(plain);
            bf.Encrypt(data);
            TCharArray expected = Bytes(plain);
            // The size rounds up to the next multiple of 8 strictly above the length: 0 and 7 give
            // 8, 8 and 10 give 16, and 1000 gives 1008. Decrypt leaves the zero padding in place.
            expected.resize((plain.size() / 8 + 1) * 8, 0);
            EXPECT_EQ(data.size(), expected.size());
            EXPECT_NE(data, expected);
            EXPECT_TRUE(bf.Decrypt(data));
            EXPECT_EQ(data, expected) << "key '" << key << "', " << plain.size() << " bytes";
        }
    }
}

TCharArray EncryptWith(std::string_view key, std::string_view plain) {
    TBlowfish bf;
    bf.Set_Passwd(key);
    TCharArray data = Bytes(plain);
    bf.Encrypt(data);
    return data;
}

TEST(Blowfish, KeyBytesThatCount) {
    const std::string base(72, 'q');
    const std::string plain = "a plain text";
    const TCharArray reference = EncryptWith(base, plain);
    // A shorter key is repeated, and only the first 72 bytes take effect.
    EXPECT_EQ(EncryptWith("x", plain), EncryptWith("xxxx", plain));
    EXPECT_EQ(EncryptWith("ab", plain), EncryptWith("abababab", plain));
    // Bytes past the 72nd change nothing, while byte 71, the last one read, does.
    EXPECT_EQ(EncryptWith(base + "tail", plain), reference);
    std::string changedLast = base;
    changedLast[71] = 'r';
    EXPECT_NE(EncryptWith(changedLast, plain), reference);
    EXPECT_NE(EncryptWith("x", plain), EncryptWith("y", plain));
}

TEST(Blowfish, EmptyKeyIsRefusedAndLeavesInitialTables) {
    TBlowfish bf;
    bf.Set_Passwd("some key");
    try {
        // A refused key throws, and the later check shows that the tables are left in their
        // initial, unkeyed state, not keyed with "some key".
        bf.Set_Passwd("");
        FAIL() << "an empty key was accepted";
    } catch (const EBlowfishError& e) {
        EXPECT_STREQ(e.what(), "Password may not be zero");
    }
    TCharArray data;
    bf.Encrypt(data);
    EXPECT_EQ(data, Hex("088B78BA18A1400D"));
}

// Each Set_Passwd keys from the initial tables, so an earlier key leaves no trace; Reset returns
// the cipher to the unkeyed state, as the "abc" vector shows.
TEST(Blowfish, SecondKeyStartsFromInitialTablesAndResetRestoresThem) {
    TBlowfish twice;
    twice.Set_Passwd("first");
    twice.Set_Passwd("second");
    TCharArray a = Bytes("text"), b = Bytes("text");
    twice.Encrypt(a);
    TBlowfish once;
    once.Set_Passwd("second");
    once.Encrypt(b);
    EXPECT_EQ(a, b);

    once.Reset();
    TCharArray c = Bytes("abc");
    once.Encrypt(c);
    EXPECT_EQ(c, Hex("234B7ABA7912210D"));
}

// A length that is not a multiple of 8 is refused: Decrypt returns false, leaves the data
// untouched, and sets ErrorText.
TEST(Blowfish, DecryptLengths) {
    TBlowfish bf;
    TCharArray seven = Bytes("1234567");
    EXPECT_FALSE(bf.Decrypt(seven));
    EXPECT_EQ(seven, Bytes("1234567"));
    EXPECT_EQ(bf.ErrorText(),
              "Blowfish requires the input to be a multiple of 8 bytes (64bits) to work.");

    TCharArray empty;
    // Zero is a multiple of 8, so an empty array decrypts successfully to empty.
    EXPECT_TRUE(bf.Decrypt(empty));
    EXPECT_TRUE(empty.empty());
    // A later success keeps the earlier error text.
    EXPECT_FALSE(bf.ErrorText().empty());

    TCharArray block = Hex("234B7ABA7912210D");
    EXPECT_TRUE(bf.Decrypt(block));
    // The unkeyed "abc" vector decrypts to abc plus its five zero padding bytes.
    EXPECT_EQ(block, TCharArray({'a', 'b', 'c', 0, 0, 0, 0, 0}));
}

// ---- StrToCharArray ------------------------------------------------------------------------

TEST(StrToCharArray, LiteralNotation) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    // Apostrophes are dropped; a # with at least two characters after it and up to 255 as a
    // decimal value becomes that byte; with only one character after it, the # alone is dropped.
    // So "#7x" gives byte 7 then x, "ab#7" gives ab7, and "#300" stays text.
    const Case kCases[] = {
        {"plain text unchanged", "plain text", "plain text"},
        {"quoted run then code", "'ab'#65", "abA"},
        {"apostrophe is dropped", "don't", "dont"},
        {"code then letter", "#7x", std::string("\x07", 1) + "x"},
        {"# second-last is dropped", "ab#7", "ab7"},
        {"# last is dropped", "ab#", "ab"},
        {"code above 255 stays text", "#300", "#300"},
        {"# without digits stays", "#ab", "#ab"},
        {"leading zeros", "#0065z", "Az"},
        {"zero byte", "#0ab", std::string("\0ab", 3)},
        {"many digits overflow stays text", "#99999999999", "#99999999999"},
        {"quote at the end is dropped", "ab'", "ab"},
        {"quoted run to the end keeps last", "'abc", "abc"},
        {"empty quoted run", "''#66", "B"},
        {"quote before # keeps nothing extra", "'#65", "A"},
        {"empty", "", ""},
    };
    for (const Case& c : kCases) {
        // The array starts non-empty to show that StrToCharArray replaces its contents rather than
        // appending.
        TCharArray a{1, 2, 3}; // cleared first
        StrToCharArray(c.in, a);
        EXPECT_EQ(std::string(a.begin(), a.end()), c.out) << c.name;
    }
}

} // namespace
} // namespace zul
