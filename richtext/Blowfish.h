#pragma once
// TBlowfish: the 64-bit block cipher that encrypts selected note text.
//
// It is Blowfish (16 Feistel rounds, 18 subkeys, four S-boxes, the standard initial
// tables and key expansion) with four departures that every encrypted text already
// stored in notes depends on, so none of them may change:
//   1. the S-box entries are 16 bits wide: the low halves of the standard values;
//   2. the round function indexes S0 with the least significant byte of its input;
//   3. a block is read and written as two little-endian 32-bit words;
//   4. the key set-up replaces the initial subkeys by the key words instead of
//      combining them by exclusive or.
// Blocks are enciphered independently (ECB) after zero padding. This hides text from a
// casual reader; it is not strong protection (no chaining, no integrity check).
//
// Invariants: PA and SB hold either the initial tables (after construction or Reset) or
// tables expanded from one key (after Set_Passwd); Encrypt and Decrypt never change
// them. The destructor overwrites the key-derived tables.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zul {

// The unit's byte string.
using TCharArray = std::vector<std::uint8_t>;

// Raised by Set_Passwd for an empty key.
class EBlowfishError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TBlowfish {
public:
    TBlowfish();
    ~TBlowfish();
    // Key material is not meant to be copied around.
    TBlowfish(const TBlowfish&) = delete;
    TBlowfish& operator=(const TBlowfish&) = delete;

    // Restores the initial tables.
    void Reset();
    // Keys the cipher with the bytes of APwd (only the first 72 have an effect; a
    // shorter key is repeated). Throws EBlowfishError "Password may not be zero" for an
    // empty key and leaves the object in the initial state.
    void Set_Passwd(std::string_view APwd);
    // Pads with 1 to 8 zero bytes to the next multiple of 8 above the length, then
    // enciphers every block in place. Always true.
    bool Encrypt(TCharArray& AnsiChar) const;
    // Deciphers every block in place; the padding stays. False, with ErrorText set and
    // the array unchanged, when the length is not a multiple of 8. A successful call
    // leaves an earlier ErrorText as it was.
    bool Decrypt(TCharArray& AnsiChar);
    const std::string& ErrorText() const { return FErrorText; }

private:
    std::uint32_t F(std::uint32_t x) const;
    void EncryptPair(std::uint32_t& L, std::uint32_t& R) const;
    void DecryptPair(std::uint32_t& L, std::uint32_t& R) const;

    std::string FErrorText;
    std::array<std::uint32_t, 18> PA{};
    std::array<std::array<std::uint16_t, 256>, 4> SB{};
};

// Text in literal notation to bytes, appended to A (which is cleared first):
// "#" with a decimal code 0..255 becomes that byte when at least two characters follow
// the "#"; a single quote opens a quoted run whose closing quote is dropped; every other
// byte is copied. "'ab'#65" gives "abA", "don't" gives "dont", "#300" stays "#300".
void StrToCharArray(std::string_view S, TCharArray& A);

} // namespace zul
