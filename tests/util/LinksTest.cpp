/*
 * Checks the link finder: the small predicates for mail, URL, line feeds and delimiters, token
 * extraction around a position, and HighlightLinks and LinkAtSelection, which report LinkRange
 * triples of start, length and kind. Each function is fed from a table of cases, and every output
 * is compared. The path test is passed in as a PathExistsFn: a lookup in kExisting, a recorder or
 * an always-true stub. That way path detection runs without touching the disk. PrintTo and Narrow
 * only make failure messages readable.
 */
#include "util/Links.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace zul {

// Readable failures: u16 strings as UTF-8 (ASCII is all the cases use), ranges as triples.
void PrintTo(const LinkRange& r, std::ostream* os) {
    // gtest finds this overload through argument-dependent lookup because it sits in namespace zul
    // with LinkRange; any kind other than web or mail prints as path.
    const char* kind = r.kind == LinkKind::lkWeb    ? "web"
                       : r.kind == LinkKind::lkMail ? "mail"
                                                    : "path";
    *os << "{" << r.start << ", " << r.length << ", " << kind << "}";
}

namespace {

// One output char per UTF-16 unit: units below 128 keep their value and every other unit, each
// half of a surrogate pair included, becomes '?'.
std::string Narrow(std::u16string_view s) {
    std::string out;
    for (char16_t c : s)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

constexpr LinkKind kWeb = LinkKind::lkWeb;
constexpr LinkKind kMail = LinkKind::lkMail;
constexpr LinkKind kPath = LinkKind::lkPath;

// --- Small predicates ---------------------------------------------------------------------

TEST(Links, IsEMail) {
    const std::pair<std::u16string_view, bool> cases[] = {
        {u"a@b.c", true},     {u"@.", true},     {u"a@b@c.d", true},
        {u"x.y@z.org", true}, {u"a.b@c", false}, {u"a@b", false},
        {u"", false},         {u"a.b", false},   {u"a.@b", false},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(IsEMail(text), expected) << Narrow(text);
}

TEST(Links, IsURL) {
    const std::pair<std::u16string_view, bool> cases[] = {
        {u"http://zul.org", true}, {u"HTTP://ZUL.ORG", true},
        {u"see https:/x", true},   {u"WwW.zul", true},
        {u"http:", false},         {u"ftp://zul.org", false},
        {u"www", false},           {u"", false},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(IsURL(text), expected) << Narrow(text);
}

// Only line feeds among the first min(n, length) - 1 characters count: in "a\r\nb" the '\n' at
// index 2 needs n = 4, and "\n\n\n" gives 2 even for n = 100; zero or negative n gives 0.
TEST(Links, CountLineFeeds) {
    const struct {
        std::u16string_view text;
        std::ptrdiff_t n;
        std::ptrdiff_t expected;
    } cases[] = {
        {u"a\r\nb", 4, 1}, {u"a\r\nb", 3, 0},   {u"a\r\nb", 100, 1},
        {u"\n\n\n", 3, 2}, {u"\n\n\n", 100, 2}, {u"\n", 1, 0},
        {u"", 5, 0},       {u"a\nb", 0, 0},     {u"a\nb", -4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountLineFeeds(c.text, c.n), c.expected) << Narrow(c.text) << " n=" << c.n;
}

// Characters below 32 delimit whatever the list holds, other characters only when listed; 127 is
// not treated as a control character.
TEST(Links, IsTokenDelimiter) {
    EXPECT_TRUE(IsTokenDelimiter(u'\t', u""));
    EXPECT_TRUE(IsTokenDelimiter(u'\r', u"\""));
    EXPECT_TRUE(IsTokenDelimiter(char16_t{31}, u""));
    EXPECT_FALSE(IsTokenDelimiter(u' ', u""));
    EXPECT_TRUE(IsTokenDelimiter(u' ', u" "));
    EXPECT_TRUE(IsTokenDelimiter(u'"', u"\""));
    EXPECT_FALSE(IsTokenDelimiter(u'"', u" "));
    EXPECT_FALSE(IsTokenDelimiter(char16_t{127}, u""));
}

// --- Tokens -------------------------------------------------------------------------------

struct TokenCase {
    const char* name;
    std::u16string_view text;
    std::ptrdiff_t start;
    std::u16string_view delimiters;
    std::u16string_view token;
    std::ptrdiff_t newStart, newStop, lineFeeds;
};

// The expected numbers read as 1-based positions: newStart is the delimiter before the token (0
// when there is none) and newStop the delimiter after it, or length + 1 at the end. For example,
// in "abc def" from 7 the blank is position 4 and the end is 8. Starting on a delimiter takes what
// follows, so in "a  b" from 2 the token is empty between positions 2 and 3.
const TokenCase kTokenCases[] = {
    {"blank inside a quoted path", u"say \"C:\\x y.txt\" now", 10, u"\"", u"C:\\x y.txt", 5, 16, 0},
    {"start 0 takes the first token", u"abc def", 0, u" ", u"abc", 0, 4, 0},
    {"start at the last character", u"abc def", 7, u" ", u"def", 4, 8, 0},
    {"start past the end is clamped", u"abc def", 100, u" ", u"def", 4, 8, 0},
    {"negative start is clamped", u"abc def", -3, u" ", u"abc", 0, 4, 0},
    {"start on a delimiter takes what follows", u"ab cd", 3, u" ", u"cd", 3, 6, 0},
    {"control characters delimit", u"ab\r\ncd", 6, u"", u"cd", 4, 7, 1},
    {"two delimiters in a row", u"a  b", 2, u" ", u"", 2, 3, 0},
};

TEST(Links, ExtractToken) {
    for (const TokenCase& c : kTokenCases) {
        // stop and lineFeeds start at -1 and the token at "old", so a case passes only if
        // ExtractToken writes every output.
        std::ptrdiff_t start = c.start, stop = -1, lineFeeds = -1;
        std::u16string token = u"old";
        ExtractToken(c.text, start, stop, token, c.delimiters, lineFeeds);
        EXPECT_EQ(token, c.token) << c.name;
        EXPECT_EQ(start, c.newStart) << c.name;
        EXPECT_EQ(stop, c.newStop) << c.name;
        EXPECT_EQ(lineFeeds, c.lineFeeds) << c.name;
    }
}

// On empty text only the token is cleared; start, stop and lineFeeds keep whatever the caller had.
TEST(Links, ExtractTokenOfEmptyTextChangesOnlyTheToken) {
    std::ptrdiff_t start = 7, stop = 9, lineFeeds = 3;
    std::u16string token = u"old";
    ExtractToken(u"", start, stop, token, u"\"", lineFeeds);
    EXPECT_EQ(token, u"");
    EXPECT_EQ(start, 7);
    EXPECT_EQ(stop, 9);
    EXPECT_EQ(lineFeeds, 3);
}

// selStart counts each line break as one position. So in "ab\r\n\"/x y\" z\r\ncd" the 'c' is
// position 12 though it sits at index 14. Blanks inside quotes stay in the token, and from
// position 0 of "abc \"d\"" the token runs up to the quote, trailing blank included.
TEST(Links, TokenAtCaret) {
    const struct {
        const char* name;
        std::u16string_view text;
        std::ptrdiff_t selStart, selLength;
        std::u16string_view token;
    } cases[] = {
        {"word inside a quoted path gives the path", u"say \"C:\\x y.txt\" now", 10, 5,
         u"C:\\x y.txt"},
        {"caret at the start of the text", u"abc \"d\"", 0, 0, u"abc "},
        // Control position 6 is the start of the last line; the line feeds before it
        // must be counted up to the caret's place in the text, not up to 6 characters.
        {"start of the fourth line", u"a\r\nb\r\nc\r\nxyz", 6, 3, u"xyz"},
        {"start of the third line", u"ab\r\n\"/x y\" z\r\ncd", 12, 2, u"cd"},
        {"inside quotes on the second line", u"ab\r\n\"/x y\" z\r\ncd", 6, 1, u"/x y"},
        {"caret past the end", u"ab\r\ncd", 50, 0, u"cd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokenAtCaret(c.text, c.selStart, c.selLength).token, c.token) << c.name;
}

// --- HighlightLinks -----------------------------------------------------------------------

struct HighlightCase {
    const char* name;
    std::u16string_view text;
    std::vector<LinkRange> expected;
};

// The lookup is case-sensitive, so the lower-cased "/home/notes.txt" is not found.
const std::set<std::u16string> kExisting = {u"/tmp/x y.txt", u"/Home/Notes.txt", u"/a"};

// Expected ranges use the same positions, with a line break as one and an astral character as two
// UTF-16 units. In the www/mail case, line two begins at index 21 but position 20, so "me@" lands
// at 20 + 5 = 25. Results come web first, then mail, then path. A quoted path covers the opening
// quote, the path, the closing quote and one more character: 4 + 1 + 12 + 1 + 1 gives length 15.
const HighlightCase kHighlightCases[] = {
    {"no links", u"x := 2*3\r\nx + 1 =", {}},
    {"empty text", u"", {}},
    {"www word on line one, mail on line two",
     u"see www.zul.org now\r\nmail me@zul.org",
     {{4, 11, kWeb}, {25, 10, kMail}}},
    {"link at the end loses its last character", u"go http://a.b", {{3, 9, kWeb}}},
    {"link ends at the paragraph end", u"http://a.b\r\nx", {{0, 10, kWeb}}},
    {"markers are case-insensitive", u"WWW.ZUL.ORG x", {{0, 11, kWeb}}},
    {"https before http is skipped", u"https://a.b http://c.d x", {{12, 10, kWeb}}},
    {"www before http is skipped", u"www.a.b http://c.d x", {{8, 10, kWeb}}},
    {"http then www are both found", u"http://a.b www.c.d x", {{0, 10, kWeb}, {11, 7, kWeb}}},
    {"link on the third line", u"a\r\nb\r\nhttp://c.d x", {{4, 10, kWeb}}},
    {"two mail addresses", u"to a@b.c and x@y.z.", {{3, 5, kMail}, {13, 6, kMail}}},
    {"mail pass stops after a first-token address", u"a@b.c x@y.z", {{0, 5, kMail}}},
    {"mail pass stops after any first token with @", u"a@b x@y.z", {}},
    {"at sign without a dot after it", u"x a@b y", {}},
    {"a web link that is also an address", u"www.a@b.c x", {{0, 9, kWeb}, {0, 9, kMail}}},
    {"quoted path over the closing quote and one more",
     u"say \"/tmp/x y.txt\" now",
     {{4, 15, kPath}}},
    {"quoted path ending the text is clipped", u"\"/Home/Notes.txt\"", {{0, 17, kPath}}},
    {"quoted path on the second line", u"x\r\n\"/a\" y", {{2, 5, kPath}}},
    {"path that does not exist", u"open \"/nowhere\" now", {}},
    {"the lower-cased spelling does not exist", u"\"/home/notes.txt\" x", {}},
    {"astral character counts twice", u"\U0001F600 www.x z", {{3, 5, kWeb}}},
};

TEST(HighlightLinks, Passes) {
    // The view is copied into a u16string because set::count here takes the key type.
    PathExistsFn exists = [](std::u16string_view p) {
        return kExisting.count(std::u16string(p)) > 0;
    };
    for (const HighlightCase& c : kHighlightCases)
        EXPECT_EQ(HighlightLinks(c.text, exists), c.expected) << c.name;
}

// The recorder returns false, so no ranges are made and only the order of calls is checked; the
// text after the last quote, "\r\nend", is never passed.
TEST(HighlightLinks, TestsEveryStretchBetweenQuotesAsWritten) {
    std::vector<std::u16string> tested;
    PathExistsFn record = [&](std::u16string_view p) {
        tested.emplace_back(p);
        return false;
    };
    HighlightLinks(u"Say \"/Tmp/X\" and \"/b\"\r\nend", record);
    // The stretch after a closing quote, and at last the one before the first quote.
    const std::vector<std::u16string> expected = {u"/Tmp/X", u" and ", u"/b", u"Say "};
    EXPECT_EQ(tested, expected);
}

TEST(HighlightLinks, RangesStayInsideTheText) {
    // Every stretch "exists": the one before the first quote would start before the text.
    PathExistsFn all = [](std::u16string_view) { return true; };
    // "cd" starts at its quote 2 with length 5. " e" starts at 5, and its 4 is clipped to the text
    // end, 8, giving 3. "ab" would start at -1 with 5, which clipping turns into {0, 4}.
    const std::vector<LinkRange> expected = {{2, 5, kPath}, {5, 3, kPath}, {0, 4, kPath}};
    EXPECT_EQ(HighlightLinks(u"ab\"cd\" e", all), expected);
}

TEST(HighlightLinks, WithoutAPathTestOnlyWebAndMail) {
    const std::vector<LinkRange> expected = {{5, 5, kWeb}, {11, 5, kMail}};
    // An empty PathExistsFn skips the path pass even for "/a", which kExisting holds; the address
    // ending the text keeps its full length of 5.
    EXPECT_EQ(HighlightLinks(u"\"/a\" www.x a@b.c", PathExistsFn{}), expected);
}

TEST(HighlightLinks, HostileTextsEndAndStayInside) {
    const std::u16string texts[] = {
        std::u16string(5000, u'@'),
        std::u16string(5000, u'"'),
        std::u16string(5000, u'\n'),
        u"www." + std::u16string(4000, u'w') + u"\r\n\"@\"@.\"www.",
        u"http:/http:/https:/www.www.@.@.\"\"\r\n\r\n",
    };
    PathExistsFn all = [](std::u16string_view) { return true; };
    for (const std::u16string& text : texts) {
        // Each '\n' takes one position off the length; for the text of 5000 line feeds this leaves
        // 0, so that case passes only when no range at all is returned.
        std::ptrdiff_t positions = std::ssize(text) - std::count(text.begin(), text.end(), u'\n');
        for (const LinkRange& r : HighlightLinks(text, all)) {
            EXPECT_GE(r.start, 0);
            EXPECT_GT(r.length, 0);
            EXPECT_LE(r.start + r.length, positions);
        }
    }
}

// --- LinkAtSelection ----------------------------------------------------------------------

TEST(LinkAtSelection, FindsAndPlacesTheLink) {
    PathExistsFn exists = [](std::u16string_view p) {
        return kExisting.count(std::u16string(p)) > 0 || p == u"www.file";
    };
    // Kinds that are not found stay empty strings, and range is nullopt when nothing is found. A
    // quoted token's range starts after the opening quote and takes the closing one too, so "/a"
    // gives {1, 3}. The unquoted address on line two starts at position 2, counting the line break
    // as one.
    const struct {
        const char* name;
        std::u16string_view text;
        std::ptrdiff_t selStart, selLength;
        std::u16string_view url, mail, file;
        std::optional<LinkRange> range;
    } cases[] = {
        {"quoted web link", u"see \"http://zul.org\" ok", 6, 0, u"http://zul.org", u"", u"",
         LinkRange{5, 15, kWeb}},
        {"mail on the second line", u"x\r\nme@zul.org", 3, 2, u"", u"me@zul.org", u"",
         LinkRange{2, 10, kMail}},
        {"existing path", u"\"/a\" b", 1, 2, u"", u"", u"/a", LinkRange{1, 3, kPath}},
        {"a path wins over a web link", u"\"www.file\"", 2, 0, u"", u"", u"www.file",
         LinkRange{1, 9, kPath}},
        {"plain words", u"plain words", 2, 3, u"", u"", u"", std::nullopt},
        {"empty text", u"", 0, 0, u"", u"", u"", std::nullopt},
    };
    for (const auto& c : cases) {
        SelectionLink link = LinkAtSelection(c.text, c.selStart, c.selLength, exists);
        EXPECT_EQ(link.url, c.url) << c.name;
        EXPECT_EQ(link.mail, c.mail) << c.name;
        EXPECT_EQ(link.file, c.file) << c.name;
        EXPECT_EQ(link.range, c.range) << c.name;
    }
}

} // namespace
} // namespace zul
