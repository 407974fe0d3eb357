/*
 * Implements the byte argument stack. Each push encodes its value into a fixed-size local buffer
 * and hands it to Write, which checks for room with Check before copying at eos. Each pop asks
 * Take for its size, which moves eos down and returns the bytes or nullptr, and then decodes them,
 * returning the kind's zero on refusal. Numbers pass through StoreLE and LoadLE, so the stored
 * bytes do not depend on the host's byte order.
 */
#include "numeric/DataStack.h"

#include <bit>
#include <cstring>

namespace zul {

namespace {

// Little-endian bytes of an unsigned integer, whatever the host's byte order.
template <typename U> void StoreLE(unsigned char* out, U v) {
    for (std::size_t k = 0; k < sizeof(U); ++k) {
        out[k] = static_cast<unsigned char>(v >> (8 * k));
    }
}

template <typename U> U LoadLE(const unsigned char* in) {
    U v = 0;
    for (std::size_t k = 0; k < sizeof(U); ++k) {
        // Byte k lands in bits 8k to 8k+7; for a 16-bit U the bytes 01 02 give 0x0201.
        v |= static_cast<U>(static_cast<U>(in[k]) << (8 * k));
    }
    return v;
}

} // namespace

TDataStack::TDataStack(std::uint16_t AMaxStack)
    : FData(new unsigned char[AMaxStack]()), FMaxStack(AMaxStack) {
    Error(0);
}

bool TDataStack::Check(std::int32_t delta) noexcept {
    const std::int64_t end = static_cast<std::int64_t>(FEos) + delta;
    // The strict end < FMaxStack is what keeps the last byte free: with MaxStack 16 and eos 8, an
    // 8-byte push gives end 16 and is refused.
    if (end >= 0 && end < FMaxStack) {
        return true;
    }
    Error(kOverflow);
    return false;
}

void TDataStack::Write(const unsigned char* bytes, std::uint16_t count) noexcept {
    // On a refused push nothing is copied and eos stays put; only ErrorCode records the overflow.
    if (!Check(count)) {
        return;
    }
    std::memcpy(FData.get() + FEos, bytes, count);
    FEos = static_cast<std::uint16_t>(FEos + count);
}

const unsigned char* TDataStack::Take(std::uint16_t count) noexcept {
    if (FEos < count) {
        return nullptr;
    }
    FEos = static_cast<std::uint16_t>(FEos - count);
    return FData.get() + FEos;
}

void TDataStack::PushDouble(double x) noexcept {
    unsigned char bytes[8];
    StoreLE(bytes, std::bit_cast<std::uint64_t>(x));
    Write(bytes, 8);
}

void TDataStack::PushInt(std::int32_t x) noexcept {
    unsigned char bytes[4];
    StoreLE(bytes, static_cast<std::uint32_t>(x));
    Write(bytes, 4);
}

void TDataStack::BoolToStack(bool x) noexcept {
    const unsigned char byte = x ? 1 : 0;
    Write(&byte, 1);
}

void TDataStack::PushStr(const Str80& x) noexcept {
    unsigned char slot[kStrSlot] = {};
    // The copy relies on Length() being at most kMaxLength; bytes after the characters stay zero
    // from the slot's initialiser.
    slot[0] = static_cast<unsigned char>(x.Length());
    std::memcpy(slot + 1, x.Bytes().data(), x.Length());
    Write(slot, kStrSlot);
}

double TDataStack::PopDouble() noexcept {
    const unsigned char* p = Take(8);
    return p ? std::bit_cast<double>(LoadLE<std::uint64_t>(p)) : 0.0;
}

std::int32_t TDataStack::PopInt() noexcept {
    const unsigned char* p = Take(4);
    return p ? static_cast<std::int32_t>(LoadLE<std::uint32_t>(p)) : 0;
}

bool TDataStack::PopBool() noexcept {
    const unsigned char* p = Take(1);
    return p != nullptr && *p != 0;
}

Str80 TDataStack::StrFromStack() noexcept {
    const unsigned char* p = Take(kStrSlot);
    if (!p) {
        return {};
    }
    // The length byte is clamped to kMaxLength, so a slot holding a larger byte still reads only
    // the 80 character bytes it contains.
    const std::size_t length = p[0] <= Str80::kMaxLength ? p[0] : Str80::kMaxLength;
    return Str80::FromWindows1252(std::string_view(reinterpret_cast<const char*>(p + 1), length));
}

} // namespace zul
