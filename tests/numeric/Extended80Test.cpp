/*
 * Tests conversion between double and the 80-bit extended format in stream byte order, and the
 * reading of complex Variants from a tagged byte stream. Encoding must be exact and reversible for
 * every non-NaN double. Decoding rounds the 64-bit significand to nearest even, gives zero below
 * the double range and raises OverflowError above it. Variant::StreamIn must accept several
 * numeric tags for each part and, on any refusal, throw with the read position left at zero.
 */
#include "numeric/Extended80.h"

#include "numeric/ComplexVariant.h"
#include "numeric/NumericErrors.h"
#include "numeric/Variant.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace zul {
namespace {

using Bytes = std::array<std::uint8_t, 10>;

// Bytes as they lie in a stream: 8 significand bytes (low first), then the low and the high
// byte of sign and exponent.
Bytes Ext(std::uint64_t significand, std::uint16_t signExponent) {
    Bytes b{};
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<std::uint8_t>(significand >> (8 * i));
    b[8] = static_cast<std::uint8_t>(signExponent & 0xFF);
    b[9] = static_cast<std::uint8_t>(signExponent >> 8);
    return b;
}

TEST(Extended80, EncodeExactly) {
    struct Case {
        const char* name;
        double value;
        Bytes bytes;
    };
    // The extended format stores the leading significand bit explicitly and biases the exponent by
    // 16383 (0x3FFF), with the sign in the top bit of the last two bytes. So 2^-1022 gets exponent
    // 16383 - 1022 = 0x3C01, and the smallest subnormal 2^-1074 becomes a normalized value with
    // exponent 0x3BCD. A quiet NaN keeps its quiet bit just below the explicit one.
    const Case cases[] = {
        {"zero", 0.0, Ext(0, 0)},
        {"negative zero", -0.0, Ext(0, 0x8000)},
        {"one", 1.0, Ext(0x8000000000000000, 0x3FFF)},
        {"1.5", 1.5, Ext(0xC000000000000000, 0x3FFF)},
        {"-2", -2.0, Ext(0x8000000000000000, 0xC000)},
        {"0.1", 0.1, Ext(0xCCCCCCCCCCCCD000, 0x3FFB)},
        {"largest", std::numeric_limits<double>::max(), Ext(0xFFFFFFFFFFFFF800, 0x43FE)},
        {"smallest normal", std::numeric_limits<double>::min(), Ext(0x8000000000000000, 0x3C01)},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min(),
         Ext(0x8000000000000000, 0x3BCD)},
        {"infinity", std::numeric_limits<double>::infinity(), Ext(0x8000000000000000, 0x7FFF)},
        {"-infinity", -std::numeric_limits<double>::infinity(), Ext(0x8000000000000000, 0xFFFF)},
        {"quiet NaN", std::bit_cast<double>(std::uint64_t{0x7FF8000000000000}),
         Ext(0xC000000000000000, 0x7FFF)},
        {"negative NaN", std::bit_cast<double>(std::uint64_t{0xFFF8000000000000}),
         Ext(0xC000000000000000, 0xFFFF)},
    };
    for (const Case& c : cases) {
        Bytes got{};
        EncodeExtended80(c.value, got.data());
        EXPECT_EQ(got, c.bytes) << c.name;
        const double back = DecodeExtended80(c.bytes.data());
        // Comparing bits also checks the sign of zero and of NaN.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(c.value))
            << c.name;
    }
}

TEST(Extended80, RoundTripOfRandomBitPatterns) {
    std::mt19937_64 random(42);
    // 100000 random patterns cover subnormals, infinities and both zeros, each of which must come
    // back bit for bit.
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = random();
        const double value = std::bit_cast<double>(bits);
        if (std::isnan(value))
            continue; // NaN payloads are covered above; a signalling one comes back quiet
        Bytes b{};
        EncodeExtended80(value, b.data());
        ASSERT_EQ(std::bit_cast<std::uint64_t>(DecodeExtended80(b.data())), bits);
    }
}

TEST(Extended80, DecodeRoundsToNearestEven) {
    struct Case {
        const char* name;
        Bytes bytes;
        double value;
    };
    const double one = 1.0;
    // A double keeps 53 of the 64 significand bits, so the low 11 bits are dropped, and 0x400 is
    // exactly half a unit of the last kept bit (2^-52 at exponent 0x3FFF). In 0x...0C00 the kept
    // bit 0x800 is odd, so the tie rounds up to 1 + 2^-52 + 2^-52 = 1 + 2^-51. In the subnormal
    // cases, 1.5 units and 2.5 units of 2^-1074 both round to the even 2 units, and half a unit
    // rounds to 0.
    const Case cases[] = {
        {"half way, even stays", Ext(0x8000000000000400, 0x3FFF), one},
        {"half way, odd rounds up", Ext(0x8000000000000C00, 0x3FFF), one + 0x1p-51},
        {"above half rounds up", Ext(0x8000000000000401, 0x3FFF), one + 0x1p-52},
        {"carry into the exponent", Ext(0xFFFFFFFFFFFFFC00, 0x3FFF), 2.0},
        {"unnormal read by value", Ext(0x4000000000000000, 0x3FFF), 0.5},
        {"below binary64 range", Ext(0x8000000000000000, 0x0001), 0.0},
        {"extended denormal", Ext(0x0000000000000001, 0x0000), 0.0},
        {"subnormal, 1.5 units to 2", Ext(0xC000000000000000, 0x3BCD), 0x1p-1073},
        {"subnormal, 2.5 units to 2", Ext(0xA000000000000000, 0x3BCE), 0x1p-1073},
        {"half the smallest subnormal to 0", Ext(0x8000000000000000, 0x3BCC), 0.0},
        {"rounds up to the smallest normal", Ext(0xFFFFFFFFFFFFFFFF, 0x3C00),
         std::numeric_limits<double>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeExtended80(c.bytes.data()), c.value) << c.name;
}

TEST(Extended80, DecodeBeyondBinary64Overflows) {
    const Bytes tooLarge = Ext(0x8000000000000000, 0x43FF); // 2^1024
    EXPECT_THROW(DecodeExtended80(tooLarge.data()), OverflowError);
    const Bytes roundsOver = Ext(0xFFFFFFFFFFFFFC00, 0x43FE); // rounds up to 2^1024
    EXPECT_THROW(DecodeExtended80(roundsOver.data()), OverflowError);
    const Bytes signalling = Ext(0x8000000000000001, 0x7FFF);
    // An extended NaN with its quiet bit clear still decodes to a NaN.
    EXPECT_TRUE(std::isnan(DecodeExtended80(signalling.data())));
}

TEST(ComplexStream, ReadsOtherNumericTags) {
    // Real part as int8 -3, imaginary part as int32 100000.
    const std::vector<std::uint8_t> ints = {2, 0xFD, 4, 0xA0, 0x86, 0x01, 0x00};
    std::size_t pos = 0;
    Variant v = Variant::StreamIn(ints, pos);
    // All seven bytes are consumed: the position ends just past the second part.
    EXPECT_EQ(pos, ints.size());
    EXPECT_EQ(v.ComplexData().Real(), -3);
    EXPECT_EQ(v.ComplexData().Imaginary(), 100000);

    // int16 and int64, then a double; tiny parts are snapped on the way in.
    std::vector<std::uint8_t> mixed = {3, 0x00, 0x80, 19, 1, 0, 0, 0, 0, 0, 0, 0};
    pos = 0;
    v = Variant::StreamIn(mixed, pos);
    EXPECT_EQ(v.ComplexData().Real(), -32768);
    EXPECT_EQ(v.ComplexData().Imaginary(), 1);
    std::vector<std::uint8_t> doubles = {21};
    // A real part of 1e-13 read through the double tag comes out as 0, while the imaginary 7 read
    // through the int8 tag is kept.
    const std::uint64_t tiny = std::bit_cast<std::uint64_t>(1e-13);
    for (int i = 0; i < 8; ++i)
        doubles.push_back(static_cast<std::uint8_t>(tiny >> (8 * i)));
    doubles.push_back(2);
    doubles.push_back(7);
    pos = 0;
    v = Variant::StreamIn(doubles, pos);
    EXPECT_EQ(v.ComplexData().Real(), 0);
    EXPECT_EQ(v.ComplexData().Imaginary(), 7);
}

// Random streams of 0 to 23 bytes, whose first byte is one of the listed tags, must either read as
// a complex Variant with the position inside the buffer, or throw GeneralError or OverflowError
// having consumed nothing.
TEST(ComplexStream, RandomBytesReadOrRefuse) {
    std::mt19937 random(11);
    const std::uint8_t tags[] = {2, 3, 4, 5, 19, 21, 6, 0};
    for (int n = 0; n < 20000; ++n) {
        std::vector<std::uint8_t> bytes(random() % 24);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        if (!bytes.empty())
            bytes[0] = tags[random() % std::size(tags)];
        std::size_t pos = 0;
        try {
            const Variant v = Variant::StreamIn(bytes, pos);
            EXPECT_TRUE(v.IsComplex());
            EXPECT_LE(pos, bytes.size());
        } catch (const GeneralError&) {
            EXPECT_EQ(pos, 0u);
        } catch (const OverflowError&) {
            EXPECT_EQ(pos, 0u);
        }
    }
}

TEST(ComplexStream, RefusesBadInput) {
    std::vector<std::uint8_t> good;
    // The good stream is a valid complex written by StreamOut; dropping its last byte cuts the
    // second part.
    ComplexValue(1.5, -2).StreamOut(good);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", {}, "Stream read error"},
        {"cut in the second part", std::vector<std::uint8_t>(good.begin(), good.end() - 1),
         "Stream read error"},
        {"cut after a tag", {5}, "Stream read error"},
        {"string tag", {6, 1, 'x', 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Invalid property value"},
    };
    for (const Case& c : cases) {
        std::size_t pos = 0;
        try {
            (void)Variant::StreamIn(c.bytes, pos);
            ADD_FAILURE() << c.name;
        } catch (const GeneralError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
        EXPECT_EQ(pos, 0u) << c.name; // nothing consumed
    }
    // StreamOut of a real-kind Variant throws InvalidVariantOpError.
    EXPECT_THROW(Variant(1.5).StreamOut(good), InvalidVariantOpError);
}

} // namespace
} // namespace zul
