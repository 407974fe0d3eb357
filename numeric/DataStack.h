#pragma once

#include "numeric/Str80.h"

#include <cstdint>
#include <memory>

namespace zul {

// The argument stack of procedure calls: a byte stack without type tags. Caller and callee
// agree on the kinds through the procedure's signature, and the callee pops in the reverse
// order of the pushes. Encodings, little-endian and unaligned:
//   real     8 bytes, IEEE 754 binary64
//   integer  4 bytes, two's complement
//   boolean  1 byte, 0 or 1
//   string   81 bytes: a length byte L (0 ... 80), then L Windows-1252 characters; the rest
//            of the slot is zero.
//
// Invariant: 0 <= eos < MaxStack whenever MaxStack > 0; the last byte of the block is never
// occupied, because a push must leave at least one byte free (Check).
//
// Overflow: a push that does not fit writes nothing, leaves eos alone and sets ErrorCode to
// kOverflow. Nothing is thrown.
//
// Underflow: a pop that asks for more bytes than the stack holds is refused. It reads
// nothing, leaves eos and ErrorCode alone, and returns the zero of its kind (0.0, 0, false,
// the empty string). Callers never pop what they did not push; the refusal only keeps a
// mistaken caller inside the block.
class TDataStack {
public:
    static constexpr std::int32_t kOverflow = 16;
    static constexpr std::size_t kStrSlot = 1 + Str80::kMaxLength;

    explicit TDataStack(std::uint16_t AMaxStack);
    TDataStack(const TDataStack&) = delete;
    TDataStack& operator=(const TDataStack&) = delete;

    void Error(std::int32_t AnErrorCode) noexcept { FErrorCode = AnErrorCode; }
    // True when eos + delta lies in [0, MaxStack); otherwise records kOverflow.
    bool Check(std::int32_t delta) noexcept;
    // Free bytes: MaxStack - eos.
    std::int32_t GetSize() const noexcept { return FMaxStack - FEos; }

    void PushDouble(double x) noexcept;
    void PushInt(std::int32_t x) noexcept;
    void BoolToStack(bool x) noexcept;
    void PushStr(const Str80& x) noexcept;

    double PopDouble() noexcept;
    std::int32_t PopInt() noexcept;
    bool PopBool() noexcept;
    Str80 StrFromStack() noexcept;

    std::uint16_t eos() const noexcept { return FEos; }
    std::uint16_t MaxStack() const noexcept { return FMaxStack; }
    std::int32_t ErrorCode() const noexcept { return FErrorCode; }
    // A mark no operation sets or reads; kept for callers that want one.
    std::uint16_t MarkPos = 0;

private:
    void Write(const unsigned char* bytes, std::uint16_t count) noexcept;
    // Moves eos down by count and returns the bytes there, or nullptr when fewer are held.
    const unsigned char* Take(std::uint16_t count) noexcept;

    std::unique_ptr<unsigned char[]> FData;
    std::uint16_t FEos = 0;
    std::uint16_t FMaxStack = 0;
    std::int32_t FErrorCode = 0;
};

} // namespace zul
