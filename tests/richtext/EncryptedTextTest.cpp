/*
 * Tests the commands that encrypt and decrypt a text selection, the written form of the encrypted
 * bytes, and the password generator. CryptText checks the selection before it asks the password
 * source, encrypts the code-page bytes of the text with TBlowfish, and writes a marker followed by
 * "#count" and one "#byte" per cipher byte. DecryptText asks for the password first, then reads
 * the bytes with the same rules as ReadCryptBytes, cuts the plaintext at the first zero byte, and
 * converts it back. Every result carries an Outcome, the new Text, and a Message.
 */
#include "richtext/EncryptedText.h"

#include "richtext/Blowfish.h"
#include "util/Windows1252.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace zul {
namespace {

// A password source that counts how often the command asked.
struct Prompt {
    // An empty answer stands for a cancelled prompt; asked lets tests check whether, and in what
    // order, the command asked.
    std::optional<std::string> answer;
    int asked = 0;
    // The lambda captures this, so the Prompt must outlive every call of the returned source.
    TPasswordSource Source() {
        return [this] {
            ++asked;
            return answer;
        };
    }
};

// The password is copied into the lambda, so the source stays usable after the argument is gone.
TPasswordSource Fixed(std::string pwd) {
    return [pwd] { return std::optional<std::string>(pwd); };
}

// Splits on '#' and drops whatever comes before the first one, so "M:#8#1#2" gives 8, 1 and 2.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = text.find('#');
    while (at != std::string::npos) {
        const std::size_t next = text.find('#', at + 1);
        // When no further '#' follows, npos as the length takes the rest of the string.
        out.push_back(text.substr(at + 1, next == std::string::npos ? next : next - at - 1));
        at = next;
    }
    return out;
}

// EXPECT failures are recorded, but the decrypted text is still returned, so the caller's
// comparison runs as well.
std::string RoundTrip(std::string_view text, std::string_view pwd = "master") {
    const TCryptResult crypt = CryptText(text, Fixed(std::string(pwd)));
    EXPECT_EQ(crypt.Outcome, coReplaced) << crypt.Message;
    const TCryptResult back = DecryptText(crypt.Text, Fixed(std::string(pwd)));
    EXPECT_EQ(back.Outcome, coReplaced) << back.Message;
    return back.Text;
}

// ---- Crypt -------------------------------------------------------------------------------

TEST(CryptText, WritesMarkerCountAndOneGroupPerByte) {
    struct Case {
        const char* text;
        std::size_t count;
    };
    // The padding always adds at least one zero byte.
    const Case kCases[] = {{"abc", 8}, {"seven77", 8}, {"exactly8", 16}, {"nine bytes", 16}};
    for (const Case& c : kCases) {
        const TCryptResult r = CryptText(c.text, Fixed("master"));
        ASSERT_EQ(r.Outcome, coReplaced);
        ASSERT_EQ(r.Text.rfind("ZulCrypt:#", 0), 0u) << r.Text;
        const std::vector<std::string> tokens = Tokens(r.Text);
        // One count token plus one token per byte: "abc" pads to 8 bytes and gives 9 tokens.
        ASSERT_EQ(tokens.size(), c.count + 1) << r.Text;
        EXPECT_EQ(tokens[0], std::to_string(c.count));
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            const int v = std::stoi(tokens[i]);
            // Each byte is written in plain decimal, from 0 to 255, with no sign or leading zeros.
            EXPECT_TRUE(v >= 0 && v <= 255 && std::to_string(v) == tokens[i]) << tokens[i];
        }
        EXPECT_EQ(r.Text.find_first_of(" \r\n\t"), std::string::npos);
    }
}

TEST(CryptText, MatchesTheCipherUnderTheMasterPassword) {
    TBlowfish bf;
    bf.Set_Passwd("pw\xe9"); // the key is the password in the code page
    TCharArray bytes{'a', 0xFC, 'c'};
    bf.Encrypt(bytes);
    // The UTF-8 text converts to the bytes a, 0xFC, c, and the password converts the same way, so
    // the result matches the cipher run by hand.
    const TCryptResult r = CryptText("a\u00fcc", Fixed("pw\u00e9"));
    EXPECT_EQ(r.Text, WriteCryptText(bytes));
}

TEST(CryptText, Refusals) {
    struct Case {
        const char* name;
        std::string selection;
    };
    // The marker is found without regard to case, and only at the very start; a blank, empty or
    // already-marked selection is refused.
    const Case kCases[] = {
        {"empty", ""},
        {"blank", " \t\r\n "},
        {"already encrypted", "ZulCrypt:#8#1#2#3#4#5#6#7#8"},
        {"marker in other case", "zULcRYPT:anything"},
        {"marker alone", "ZULCRYPT:"},
    };
    for (const Case& c : kCases) {
        Prompt prompt{"master"};
        const TCryptResult r = CryptText(c.selection, prompt.Source());
        EXPECT_EQ(r.Outcome, coRefused) << c.name;
        EXPECT_EQ(r.Message, "No Text selected for Cryption") << c.name;
        EXPECT_EQ(prompt.asked, 0) << "the selection is checked before the password: " << c.name;
    }
    // A marker that does not open the text is ordinary text.
    EXPECT_EQ(CryptText(" ZulCrypt:", Fixed("master")).Outcome, coReplaced);
}

TEST(CryptText, PasswordCancelledOrEmpty) {
    // A cancelled prompt gives coCancelled after exactly one call; an empty password is refused
    // with the cipher's own message.
    Prompt cancelled;
    EXPECT_EQ(CryptText("abc", cancelled.Source()).Outcome, coCancelled);
    EXPECT_EQ(cancelled.asked, 1);

    const TCryptResult empty = CryptText("abc", Fixed(""));
    EXPECT_EQ(empty.Outcome, coRefused);
    EXPECT_EQ(empty.Message, "Password may not be zero");
}

// ---- Round trips -----------------------------------------------------------------------

TEST(EncryptedText, RoundTrips) {
    struct Case {
        const char* name;
        std::string text;
        std::string back; // what Decrypt gives for it
    };
    const Case kCases[] = {
        {"short", "abc", "abc"},
        {"one block exactly", "exactly8", "exactly8"},
        {"paragraphs", "line one\r\nline two\r", "line one\r\nline two\r"},
        {"hash code stays text", "x#65y", "x#65y"},
        {"zero code stays text", "room #0 key", "room #0 key"},
        {"quotes stay", "don't 'quote' me", "don't 'quote' me"},
        {"Latin-1 letters", "Gr\u00fc\u00dfe, caf\u00e9", "Gr\u00fc\u00dfe, caf\u00e9"},
        {"code page punctuation", "\u20ac 5 \u201cnet\u201d \u2013 \u2026",
         "\u20ac 5 \u201cnet\u201d \u2013 \u2026"},
        {"outside the code page", "\u65e5\u672c \U0001F600!", "?? ?!"},
        {"long", std::string(5000, 'L'), std::string(5000, 'L')},
        {"leading and trailing blanks", "  x  \n", "  x  \n"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(RoundTrip(c.text), c.back) << c.name;
    // A password of blanks is accepted; only an empty one is refused.
    EXPECT_EQ(RoundTrip("blank key", "   "), "blank key");
    EXPECT_EQ(RoundTrip("long key", std::string(200, 'k')), "long key");
    EXPECT_EQ(RoundTrip("non-ASCII key", "m\u00fcller\u20ac"), "non-ASCII key");
}

TEST(EncryptedText, HashCodeIsNotTurnedIntoItsCharacter) {
    // The selection text is not read as literal notation: "#65" is three characters, which pad to
    // 8 bytes, so the count token is 8 and the ciphertext differs from that of "A".
    const TCryptResult code = CryptText("#65", Fixed("master"));
    const TCryptResult letter = CryptText("A", Fixed("master"));
    EXPECT_NE(code.Text, letter.Text);
    EXPECT_EQ(Tokens(code.Text)[0], "8");
}

// Nothing checks the password on decryption, so a wrong one yields other text with the outcome
// coReplaced.
TEST(EncryptedText, WrongPasswordGivesOtherTextNotAnError) {
    const TCryptResult r = CryptText("the secret note", Fixed("right"));
    const TCryptResult wrong = DecryptText(r.Text, Fixed("wrong"));
    EXPECT_EQ(wrong.Outcome, coReplaced);
    EXPECT_NE(wrong.Text, "the secret note");
}

// ---- Decrypt ---------------------------------------------------------------------------

TEST(DecryptText, Refusals) {
    // Unlike CryptText, DecryptText asks for the password before checking the selection, so each
    // refused case still makes one call.
    const char* const kSelections[] = {"", "   \r\n", "abc", "ZulCrypt", " ZulCrypt:#8"};
    for (const char* selection : kSelections) {
        Prompt prompt{"master"};
        const TCryptResult r = DecryptText(selection, prompt.Source());
        EXPECT_EQ(r.Outcome, coRefused) << selection;
        EXPECT_EQ(r.Message, "No Text selected for Decrypt, or no ZulCrypt at startup.");
        EXPECT_EQ(prompt.asked, 1) << "the password is asked for first: " << selection;
    }
}

TEST(DecryptText, PasswordCancelledOrEmpty) {
    Prompt cancelled;
    // Because the password comes first, cancelling gives coCancelled even for an empty selection.
    EXPECT_EQ(DecryptText("", cancelled.Source()).Outcome, coCancelled);
    const std::string text = CryptText("abc", Fixed("master")).Text;
    EXPECT_EQ(DecryptText(text, cancelled.Source()).Outcome, coCancelled);

    const TCryptResult empty = DecryptText(text, Fixed(""));
    EXPECT_EQ(empty.Outcome, coRefused);
    EXPECT_EQ(empty.Message, "Password may not be zero");
}

TEST(DecryptText, MarkerInAnyCaseAndSpacedTokens) {
    const std::string text = CryptText("abc", Fixed("master")).Text;
    std::string lower = text;
    // The marker is nine characters; a lower-case marker is accepted.
    lower.replace(0, 9, "zulcrypt:");
    EXPECT_EQ(DecryptText(lower, Fixed("master")).Text, "abc");

    std::string spaced;
    for (const char c : text.substr(9))
        spaced += c == '#' ? "#  " : std::string(1, c);
    EXPECT_EQ(DecryptText("ZulCrypt:" + spaced, Fixed("master")).Text, "abc");
}

// A text stored with the euro sign's byte comes back as the euro sign.
TEST(DecryptText, BytesAreReadInTheCodePage) {
    TBlowfish bf;
    bf.Set_Passwd("master");
    // These byte values are read through the code page, so the euro sign, é and the curly quotes
    // come back as UTF-8.
    TCharArray bytes{0x80, ' ', 0xE9, 0x93, 'x', 0x94};
    bf.Encrypt(bytes);
    EXPECT_EQ(DecryptText(WriteCryptText(bytes), Fixed("master")).Text,
              "\u20ac \u00e9\u201cx\u201d");
}

TEST(DecryptText, CutAtTheFirstZeroByte) {
    TBlowfish bf;
    bf.Set_Passwd("master");
    // Five bytes are padded to eight; decryption stops at the zero byte, so only "ab" comes back.
    TCharArray bytes{'a', 'b', 0, 'c', 'd'};
    bf.Encrypt(bytes);
    EXPECT_EQ(DecryptText(WriteCryptText(bytes), Fixed("master")).Text, "ab");
}

TEST(DecryptText, MissingBytesAreZero) {
    TBlowfish bf;
    bf.Set_Passwd("master");
    TCharArray full{'a', 'b', 'c'};
    bf.Encrypt(full);
    // Only three of the eight bytes are listed; DecryptText fills the rest with zeros, and the
    // expected text comes from decrypting the same zero-filled block and cutting it at its first
    // zero.
    std::string text = "ZulCrypt:#8";
    for (int i = 0; i < 3; ++i) {
        text += '#';
        text += std::to_string(full[i]);
    }
    TCharArray expected{full[0], full[1], full[2], 0, 0, 0, 0, 0};
    bf.Decrypt(expected);
    const auto end = std::find(expected.begin(), expected.end(), std::uint8_t(0));
    const TCryptResult r = DecryptText(text, Fixed("master"));
    EXPECT_EQ(r.Outcome, coReplaced);
    EXPECT_EQ(r.Text, AnsiToUtf8(std::string(expected.begin(), end)));
}

TEST(DecryptText, MalformedTextStaysUnchanged) {
    // Each of these gives coUnchanged with empty Text and Message. A count that is not a whole
    // number of blocks is read by ReadCryptBytes but refused here.
    const char* const kTexts[] = {
        "ZulCrypt:",                     // marker alone
        "ZulCrypt:abc",                  // no "#" after the marker
        "ZulCrypt:#",                    // empty marker token list
        "ZulCrypt:#8##1",                // empty token
        "ZulCrypt:#8#1x",                // not a number
        "ZulCrypt:#99999999999",         // beyond 32 bits
        "ZulCrypt:#99999999",            // more bytes than the text could hold
        "ZulCrypt:#-8#1",                // negative count
        "ZulCrypt:#3#1#2#3",             // not whole blocks
        "ZulCrypt:#0#0#0",               // zero counts only
        "ZulCrypt:#8#1#2#3#4#5#6#7#8#9", // more values than the count
    };
    for (const char* text : kTexts) {
        const TCryptResult r = DecryptText(text, Fixed("master"));
        EXPECT_EQ(r.Outcome, coUnchanged) << text;
        EXPECT_TRUE(r.Text.empty() && r.Message.empty()) << text;
    }
}

// ---- Reading the encrypted form ----------------------------------------------------------

TEST(ReadCryptBytes, Rules) {
    using B = TCharArray;
    struct Case {
        const char* name;
        std::string text;
        std::optional<B> bytes;
    };
    const B one8{1, 2, 3, 4, 5, 6, 7, 8};
    // A value keeps only its low 8 bits, so 257 gives 1 and -1 and $1FF give 255. Hex needs a $ or
    // 0x prefix, and a + sign is allowed. Leading counts of 0 are passed over until a non-zero
    // one, so "#0#0#8#9" reads count 8 and one byte 9. A trailing '#' is allowed, but a trailing
    // "# " is not.
    const Case kCases[] = {
        {"as written", "ZulCrypt:#8#1#2#3#4#5#6#7#8", one8},
        {"lower-case marker", "zulcrypt:#8#1#2#3#4#5#6#7#8", one8},
        {"spaces after #", "ZulCrypt:# 8#  1# 2# 3# 4# 5# 6# 7# 8", one8},
        {"blanks around tokens", "ZulCrypt:#8 #1\t#2 #3#4#5#6#7#8\r\n", one8},
        {"hexadecimal", "ZulCrypt:#$8#0x1#$02#0X3#$a#$B#0xc#13#+14",
         B{1, 2, 3, 10, 11, 12, 13, 14}},
        {"missing bytes are 0", "ZulCrypt:#8#1#2#3", B{1, 2, 3, 0, 0, 0, 0, 0}},
        {"count only", "ZulCrypt:#8", B(8, 0)},
        {"count 0 is taken again", "ZulCrypt:#0#0#8#9", B{9, 0, 0, 0, 0, 0, 0, 0}},
        {"low 8 bits of a value", "ZulCrypt:#8#257#-1#$1FF", B{1, 255, 255, 0, 0, 0, 0, 0}},
        {"any count is read", "ZulCrypt:#3#7", B{7, 0, 0}},
        {"trailing #", "ZulCrypt:#8#1#", B{1, 0, 0, 0, 0, 0, 0, 0}},
        {"no marker", "#8#1", std::nullopt},
        {"space before the first #", "ZulCrypt: #8", std::nullopt},
        {"trailing # and space", "ZulCrypt:#8#1# ", std::nullopt},
        {"sign alone", "ZulCrypt:#8#-", std::nullopt},
        {"$ alone", "ZulCrypt:#8#$", std::nullopt},
        {"0x alone", "ZulCrypt:#8#0x", std::nullopt},
        {"hex digits without prefix", "ZulCrypt:#8#ff", std::nullopt},
        {"decimal point", "ZulCrypt:#8#1.0", std::nullopt},
        {"non-ASCII digit", "ZulCrypt:#8#\u0661", std::nullopt},
        {"count at the 32-bit limit", "ZulCrypt:#2147483647", std::nullopt},
        {"count past the 32-bit limit", "ZulCrypt:#2147483648", std::nullopt},
        {"value past the 32-bit limit", "ZulCrypt:#8#4294967297", std::nullopt},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ReadCryptBytes(c.text), c.bytes) << c.name;
}

TEST(ReadCryptBytes, ManyTokens) {
    // More values than the count gives an empty result, and so does a long run of zero counts.
    std::string tooMany = "ZulCrypt:#8";
    for (int i = 0; i < 20000; ++i)
        tooMany += "#1";
    EXPECT_EQ(ReadCryptBytes(tooMany), std::nullopt);

    std::string zeros = "ZulCrypt:";
    for (int i = 0; i < 100000; ++i)
        zeros += "#0";
    EXPECT_EQ(ReadCryptBytes(zeros), std::nullopt);

    // A full 16000-byte text is accepted; the last byte is 15999 % 256 = 127.
    std::string full = "ZulCrypt:#16000";
    for (int i = 0; i < 16000; ++i) {
        full += '#';
        full += std::to_string(i % 256);
    }
    const std::optional<TCharArray> bytes = ReadCryptBytes(full);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 16000u);
    EXPECT_EQ((*bytes)[15999], 15999 % 256);
}

// The count comes first, then each byte in decimal, with no blanks.
TEST(WriteCryptText, Form) {
    EXPECT_EQ(WriteCryptText(TCharArray{0, 9, 10, 255, 100, 1, 2, 3}),
              "ZulCrypt:#8#0#9#10#255#100#1#2#3");
}

// ---- Create Password -------------------------------------------------------------------

TEST(CreatePassword, SeventeenAlphabetCharacters) {
    // Each password is 17 characters from kPasswordAlphabet, and two passwords in a row differ.
    std::string previous;
    for (int i = 0; i < 20; ++i) {
        const TCryptResult r = CreatePasswordText();
        ASSERT_EQ(r.Outcome, coReplaced) << r.Message;
        ASSERT_EQ(r.Text.size(), 17u);
        EXPECT_EQ(r.Text.find_first_not_of(kPasswordAlphabet), std::string::npos) << r.Text;
        EXPECT_NE(r.Text, previous);
        previous = r.Text;
    }
}

// Rejection sampling keeps alphabet bytes in the order drawn and drops the rest; a modulo
// mapping would turn every byte into some character.
TEST(CreatePassword, KeepsOnlyAlphabetBytes) {
    std::uint8_t next = 0;
    // The source yields the bytes 0, 1, 2 and so on; only those that are alphabet characters are
    // kept, in the order drawn, until 17 are found.
    const TCryptResult r = CreatePasswordText([&](std::span<std::uint8_t> out) {
        for (std::uint8_t& b : out)
            b = next++;
        return std::error_code();
    });
    EXPECT_EQ(r.Text, "!,-0123456789;ABC");
}

TEST(CreatePassword, NoRandomSource) {
    // An error from the random source gives a refusal with kNoRandomSourceMessage.
    const TCryptResult failing = CreatePasswordText([](std::span<std::uint8_t>) {
        return std::make_error_code(std::errc::function_not_supported);
    });
    EXPECT_EQ(failing.Outcome, coRefused);
    EXPECT_EQ(failing.Message, kNoRandomSourceMessage);

    int calls = 0;
    // Zero is not an alphabet byte, so an all-zero source never yields a character; the generator
    // gives up as refused within 64 calls.
    const TCryptResult zeros = CreatePasswordText([&](std::span<std::uint8_t> out) {
        ++calls;
        std::fill(out.begin(), out.end(), std::uint8_t(0));
        return std::error_code();
    });
    EXPECT_EQ(zeros.Outcome, coRefused);
    EXPECT_LE(calls, 64);
}

// Each of the 67 characters is equally likely. Chi-square over 34000 characters with 66
// degrees of freedom: mean 66, standard deviation 11.5; 200 is beyond eleven standard
// deviations, while a modulo-biased draw would land near 400.
TEST(CreatePassword, CharactersAreUniform) {
    std::map<char, int> counts;
    constexpr int kPasswords = 2000;
    for (int i = 0; i < kPasswords; ++i) {
        for (const char c : CreatePasswordText().Text)
            ++counts[c];
    }
    ASSERT_EQ(counts.size(), kPasswordAlphabet.size());
    // 2000 passwords of 17 characters over 67 characters give about 507.5 per character.
    const double expected = double(kPasswords) * 17 / 67;
    double chi2 = 0;
    for (const auto& [c, n] : counts)
        chi2 += (n - expected) * (n - expected) / expected;
    EXPECT_LT(chi2, 200.0);
}

} // namespace
} // namespace zul
