/*
 * Exercises TDataStack, a stack with a fixed byte capacity that holds reals, integers, booleans
 * and strings of at most 80 characters, and Str80, the string type it stores. A push that would
 * fill the stack to its capacity or beyond sets the overflow error code and leaves the top
 * unmoved. A pop that asks for more bytes than are held returns a zero value and moves nothing.
 * The Str80 checks cover its conversion between UTF-8 and single-byte code-page text.
 */
#include "numeric/DataStack.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace zul {
namespace {

// How many values of one kind fit into a fresh 16384-byte stack.
TEST(DataStack, CapacityLeavesTheLastByteFree) {
    // The fit counts follow from the entry sizes: 8 bytes per real, 4 per integer, 1 per boolean
    // and 81 per string, with the last byte of capacity never used. For example, 2047 reals take
    // 16376 bytes and one more would reach 16384. 202 strings take 16362 bytes, while a 203rd
    // would need 16443.
    const struct {
        const char* kind;
        void (*push)(TDataStack&);
        int fit;
    } kCases[] = {
        {"real", [](TDataStack& s) { s.PushDouble(1.5); }, 2047},
        {"integer", [](TDataStack& s) { s.PushInt(7); }, 4095},
        {"boolean", [](TDataStack& s) { s.BoolToStack(true); }, 16383},
        {"string", [](TDataStack& s) { s.PushStr(Str80("abc")); }, 202},
    };
    for (const auto& c : kCases) {
        TDataStack stack(16384);
        for (int k = 0; k < c.fit; ++k) {
            c.push(stack);
        }
        EXPECT_EQ(stack.ErrorCode(), 0) << c.kind;
        const auto full = stack.eos();
        c.push(stack);
        EXPECT_EQ(stack.ErrorCode(), TDataStack::kOverflow) << c.kind;
        // The top after a refused push equals the top before it.
        EXPECT_EQ(stack.eos(), full) << c.kind;
        EXPECT_LT(stack.eos(), stack.MaxStack()) << c.kind;
    }
}

// After a refused real at 16376, a 4-byte integer still fits, since 16380 stays below 16384, so a
// failed push does not block smaller ones.
TEST(DataStack, SmallerPushFitsAfterAFailedOne) {
    TDataStack stack(16384);
    for (int k = 0; k < 2047; ++k) {
        stack.PushDouble(k);
    }
    ASSERT_EQ(stack.eos(), 16376);
    stack.PushDouble(1);
    EXPECT_EQ(stack.eos(), 16376);
    stack.PushInt(42);
    EXPECT_EQ(stack.eos(), 16380);
    EXPECT_EQ(stack.PopInt(), 42);
    // The last real pushed by the loop was k = 2046.
    EXPECT_EQ(stack.PopDouble(), 2046);
}

TEST(DataStack, MixedKindsComeBackInReverseOrder) {
    TDataStack stack(16384);
    EXPECT_EQ(stack.GetSize(), 16384);
    stack.PushDouble(-0.1);
    stack.PushInt(5);
    stack.BoolToStack(true);
    stack.PushInt(-2147483647 - 1);
    stack.BoolToStack(false);
    // GetSize reports the free bytes: 8 + 4 + 1 + 4 + 1 = 18 are in use.
    EXPECT_EQ(stack.GetSize(), 16384 - 18);
    EXPECT_FALSE(stack.PopBool());
    EXPECT_EQ(stack.PopInt(), -2147483647 - 1);
    EXPECT_TRUE(stack.PopBool());
    EXPECT_EQ(stack.PopInt(), 5);
    EXPECT_EQ(stack.PopDouble(), -0.1);
    EXPECT_EQ(stack.eos(), 0);
}

TEST(DataStack, NaNKeepsItsBits) {
    TDataStack stack(64);
    // The real is stored bit for bit, so both the NaN and its sign survive.
    stack.PushDouble(-std::nan(""));
    const double back = stack.PopDouble();
    EXPECT_TRUE(std::isnan(back));
    EXPECT_TRUE(std::signbit(back));
}

TEST(DataStack, StringsAreCutToEightyCharacters) {
    TDataStack stack(16384);
    const std::string longText(100, 'x');
    stack.PushStr(Str80(longText));
    stack.PushStr(Str80(""));
    stack.PushStr(Str80("Grüße €"));
    // Each string takes 81 bytes whatever its length, so texts of 80, 0 and 7 characters use 243.
    EXPECT_EQ(stack.eos(), 3 * 81);
    // Strings pop in reverse order, so the 7-character text comes first, held as one code-page
    // byte per character rather than as UTF-8.
    const Str80 umlauts = stack.StrFromStack();
    EXPECT_EQ(umlauts.Length(), 7u);
    EXPECT_EQ(umlauts.Bytes(), "Gr\xFC\xDF"
                               "e \x80");
    EXPECT_EQ(umlauts.ToUtf8(), "Grüße €");
    EXPECT_TRUE(stack.StrFromStack().Empty());
    EXPECT_EQ(stack.StrFromStack().ToUtf8(), std::string(80, 'x'));
}

TEST(DataStack, PopOfMoreThanTheStackHoldsIsRefused) {
    TDataStack stack(100);
    stack.PushInt(9);
    EXPECT_EQ(stack.PopDouble(), 0.0); // 8 bytes wanted, 4 held
    EXPECT_EQ(stack.eos(), 4);
    // A string pop needs 81 bytes, so with 4 held it is refused, returns an empty string and moves
    // nothing.
    EXPECT_TRUE(stack.StrFromStack().Empty());
    EXPECT_EQ(stack.eos(), 4);
    EXPECT_EQ(stack.PopInt(), 9);
    // On an empty stack, integer and boolean pops give 0 and false, and refused pops never set the
    // error code.
    EXPECT_EQ(stack.PopInt(), 0);
    EXPECT_FALSE(stack.PopBool());
    EXPECT_EQ(stack.eos(), 0);
    EXPECT_EQ(stack.ErrorCode(), 0);
}

TEST(DataStack, ZeroCapacityRefusesEveryPush) {
    // With capacity 0, even a 1-byte boolean push overflows.
    TDataStack stack(0);
    stack.BoolToStack(true);
    EXPECT_EQ(stack.ErrorCode(), TDataStack::kOverflow);
    EXPECT_EQ(stack.eos(), 0);
    EXPECT_FALSE(stack.PopBool());
}

TEST(Str80, UnicodeOutsideTheCodePageBecomesAQuestionMark) {
    // Each character with no code-page byte becomes one '?', and so does the lone lead byte of a
    // cut sequence ("\xC3").
    EXPECT_EQ(Str80("a\u4e2d\U0001F600b").Bytes(), "a??b");
    EXPECT_EQ(Str80(std::string("a\xC3", 2)).Bytes(), "a?");
    // Undefined code-page bytes survive a trip through UTF-8.
    const Str80 raw = Str80::FromWindows1252("\x81\x8D\x8F\x90\x9D");
    // These undefined bytes come back unchanged after ToUtf8 and the Str80 constructor, not as
    // '?'.
    EXPECT_EQ(Str80(raw.ToUtf8()), raw);
}

TEST(Str80, EachBrokenByteAndEachC1ControlOfADefinedByteIsAQuestionMark) {
    // Each byte of a broken sequence gives its own '?': the cut three-byte sequence yields two,
    // and an encoded surrogate yields three.
    EXPECT_EQ(Str80("\xE2\x82z").Bytes(), "??z");
    EXPECT_EQ(Str80("\xED\xA0\x80").Bytes(), "???");
    // U+0080 and U+0082 name C1 controls whose byte values the code page uses for other
    // characters, so they become '?'. U+0081 maps back to the undefined byte 0x81, matching the
    // round trip above.
    EXPECT_EQ(Str80("\u0080\u0081\u0082").Bytes(), "?\x81?");
}

} // namespace
} // namespace zul
