#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zul {

// The string of an argument-stack slot: at most 80 single-byte characters in Windows-1252,
// the code page the stored stack layout was made for.
//
// Invariant: Length() <= 80. Text arriving as UTF-8 is converted character by character; a
// character that Windows-1252 cannot hold becomes "?", and a longer text keeps its first 80
// characters. The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// stand for the control characters of the same number, so every byte string survives a trip
// through UTF-8 and back.
class Str80 {
public:
    static constexpr std::size_t kMaxLength = 80;

    Str80() = default;
    // From UTF-8 text (bytes that are not valid UTF-8 become "?").
    explicit Str80(std::string_view utf8);
    // From Windows-1252 bytes, cut to kMaxLength.
    static Str80 FromWindows1252(std::string_view bytes);

    std::size_t Length() const noexcept { return FLength; }
    bool Empty() const noexcept { return FLength == 0; }
    std::string_view Bytes() const noexcept { return {FChars.data(), FLength}; }
    std::string ToUtf8() const;

    friend bool operator==(const Str80& a, const Str80& b) noexcept {
        return a.Bytes() == b.Bytes();
    }

private:
    std::uint8_t FLength = 0;
    std::array<char, kMaxLength> FChars{};
};

} // namespace zul
