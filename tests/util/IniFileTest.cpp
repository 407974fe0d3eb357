/*
 * Tests TIniFile, which keeps INI text in memory, looks values up in it and edits it, together
 * with ParseInteger and the SaveStringsToIni and LoadStringsFromIni list helpers. The reading
 * cases check case-insensitive names, trimming of blanks, removal of quotes and which of several
 * matches wins. The writing cases compare the whole of Text() with the bytes expected, so
 * comments, foreign keys, line ends and a byte order mark are seen to survive. File tests run Load
 * and Save in a TempFolder and check modes, replacement through a temporary file and error codes;
 * a test of hostile input requires every rewrite to be stable.
 */
#include "util/IniFile.h"

#include "tests/util/TempFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zul {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// The settings.ini and settings-stored.ini fixtures sit in the util folder of the test data folder
// named by the ZUL_TEST_DATA_DIR macro.
const std::filesystem::path kData = std::filesystem::path(ZUL_TEST_DATA_DIR) / "util";

// Builds a TIniFile that has no file path straight from text, for tests that need only parsing and
// Text().
TIniFile FromText(std::string_view text) {
    TIniFile ini;
    ini.SetText(text);
    return ini;
}

// Keeps only the permission bits so that modes compare directly with 0600.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// --- Reading ------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    std::optional<std::string> expected; // ReadString; nullopt: the key counts as missing
};

// Each case reads one key, and nullopt means ValueExists is false while ReadString gives the
// caller's default. A repeated section is searched in order, so an earlier [S] wins for k, but a
// key found only in a later [S] is still found. Lines before any header, comments and lines
// without = define nothing. Quotes are removed only when they are balanced.
const ReadCase kReadCases[] = {
    {"exact", "[Main]\nLeft=10\n", "Main", "Left", "10"},
    {"section and key ignore case", "[mAIN]\nlEFT=10\n", "Main", "LEFT", "10"},
    {"blanks around key and value", "[Main]\n \t Left \t= \t 10 \t\n", "Main", "Left", "10"},
    {"blanks around the section name", "[ Main ]\nLeft=1\n", "Main", "Left", "1"},
    {"value keeps later equals signs", "[S]\nk=a=b=c\n", "S", "k", "a=b=c"},
    {"empty value exists", "[S]\nk=\n", "S", "k", ""},
    {"double quotes are taken off", "[S]\nk=\"  padded  \"\n", "S", "k", "  padded  "},
    {"single quotes are taken off", "[S]\nk='x'\n", "S", "k", "x"},
    {"unbalanced quote stays", "[S]\nk=\"x\n", "S", "k", "\"x"},
    {"first of repeated keys wins", "[S]\nk=1\nk=2\n", "S", "k", "1"},
    {"repeated section: first wins", "[S]\nk=1\n[T]\n[S]\nk=2\n", "S", "k", "1"},
    {"repeated section: later key found", "[S]\na=1\n[S]\nk=2\n", "S", "k", "2"},
    {"key of another section", "[S]\nk=1\n[T]\n", "T", "k", std::nullopt},
    {"key before any section", "k=1\n[S]\n", "S", "k", std::nullopt},
    {"comment with semicolon", "[S]\n;k=1\n", "S", ";k", std::nullopt},
    {"comment with hash", "[S]\n# k=1\n", "S", "k", std::nullopt},
    {"line without equals", "[S]\nk\n", "S", "k", std::nullopt},
    {"CR LF line ends", "[S]\r\nk=v\r\nm=w\r\n", "S", "m", "w"},
    {"byte order mark", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
    {"no line end at the end", "[S]\nk=v", "S", "k", "v"},
    {"text after the header", "[S] ; note\nk=v\n", "S", "k", "v"},
    {"header without bracket", "[S\nk=v\n", "S", "k", "v"},
    {"indented header", "  [S]\nk=v\n", "S", "k", "v"},
    {"UTF-8 value", "[S]\nk=Grüße €\n", "S", "k", "Grüße €"},
};

// Lets gtest print a failing ReadCase by its name rather than as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class IniRead : public testing::TestWithParam<ReadCase> {};

// Checks both calls, so a key reported as present can also be read, and a missing one falls back
// to "<default>".
TEST_P(IniRead, FindsTheValueAsTheFileMeansIt) {
    const ReadCase& c = GetParam();
    TIniFile ini = FromText(c.text);
    EXPECT_EQ(ini.ValueExists(c.section, c.key), c.expected.has_value());
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected.value_or("<default>"));
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_'.
// The unsigned char cast keeps isalnum defined for the bytes of UTF-8 text.
INSTANTIATE_TEST_SUITE_P(Cases, IniRead, testing::ValuesIn(kReadCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

// Accepted are an optional sign, decimal digits with leading zeros, and hex after 0x, 0X or $. Hex
// is read as a 32-bit pattern, so $FFFFFFFF gives -1 and $FF000018 gives -16777192, while
// $100000000 needs 33 bits and is refused. 0x00000000FF still fits and gives 255. Decimal must lie
// within the int32 range, so 2147483648 fails. Trailing text, an exponent, a fraction, an inner
// blank or no digits at all give nullopt.
const IntegerCase kIntegerCases[] = {
    {"42", 42},
    {"-7", -7},
    {"+3", 3},
    {"007", 7},
    {"0x1F", 31},
    {"0X1f", 31},
    {"$ff", 255},
    {"-$10", -16},
    {"$FF000018", -16777192}, // the note background colour as a hexadecimal literal
    {"-16777192", -16777192},
    {"$FFFFFFFF", -1},
    {"0x00000000FF", 255},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"$100000000", std::nullopt},
    {"99999999999999999999999", std::nullopt},
    {"12abc", std::nullopt},
    {"1e3", std::nullopt},
    {"1.5", std::nullopt},
    {"0x", std::nullopt},
    {"$", std::nullopt},
    {"-", std::nullopt},
    {"0xG", std::nullopt},
    {"yes", std::nullopt},
    {"", std::nullopt},
    {"1 2", std::nullopt},
};

TEST(IniInteger, ParsesDecimalAndHexadecimal) {
    for (const IntegerCase& c : kIntegerCases)
        EXPECT_EQ(TIniFile::ParseInteger(c.text), c.expected) << "text: " << c.text;
}

TEST(IniInteger, MissingOrUnreadableGivesTheDefault) {
    // The blanks around 12 are trimmed and the quotes around 5 are removed before parsing.
    // Unreadable text, an empty value and a missing key all give the default.
    TIniFile ini = FromText("[S]\nnum= 12 \nbad=twelve\nempty=\nquoted=\"5\"\n");
    EXPECT_EQ(ini.ReadInteger("S", "num", -1), 12);
    EXPECT_EQ(ini.ReadInteger("S", "bad", -1), -1);
    EXPECT_EQ(ini.ReadInteger("S", "empty", -1), -1);
    EXPECT_EQ(ini.ReadInteger("S", "missing", -1), -1);
    EXPECT_EQ(ini.ReadInteger("S", "quoted", -1), 5);
}

TEST(IniBool, AnyNonZeroIntegerIsTrueAndTextIsAbsent) {
    // Values follow the integer rules, so 2 and -1 are true and $0 is false. "yes" cannot be read,
    // so the result is whatever default is passed, as the two word checks show.
    TIniFile ini = FromText("[DM]\none=1\nzero=0\ntwo=2\nneg=-1\nhex=$0\nword=yes\n");
    EXPECT_TRUE(ini.ReadBool("DM", "one", false));
    EXPECT_FALSE(ini.ReadBool("DM", "zero", true));
    EXPECT_TRUE(ini.ReadBool("DM", "two", false));
    EXPECT_TRUE(ini.ReadBool("DM", "neg", false));
    EXPECT_FALSE(ini.ReadBool("DM", "hex", true));
    EXPECT_TRUE(ini.ReadBool("DM", "word", true));
    EXPECT_FALSE(ini.ReadBool("DM", "word", false));
    EXPECT_TRUE(ini.ReadBool("DM", "missing", true));
}

TEST(IniRead, ListsSectionsAndKeysOnceInFileOrder) {
    // k=0 comes before any header and belongs to no section. [B] and [b] are one section, listed
    // once under the spelling seen first, and X repeats x, so only x is listed. [a] is listed even
    // though it is empty, and SectionExists ignores case.
    TIniFile ini = FromText("k=0\n[B]\nx=1\ny=2\nX=3\n[a]\n[b]\nz=4\n");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"B", "a"}));
    EXPECT_EQ(ini.ReadSection("b"), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_TRUE(ini.SectionExists("A"));
    EXPECT_FALSE(ini.SectionExists("C"));
}

// --- Writing ------------------------------------------------------------------------------

TEST(IniWrite, KeepsForeignEntriesCommentsAndOrder) {
    // The full text after the writes must equal settings-stored.ini, so any change to untouched
    // lines, to their order or to comments shows up.
    TIniFile ini(kData / "settings.ini");
    ASSERT_EQ(ini.Load(), IniError::ieNone) << ini.ErrorMessage();
    ASSERT_TRUE(ini.WriteInteger("Main", "Left", 1500));
    ASSERT_TRUE(ini.WriteInteger("MAIN", "top", 196));
    ASSERT_TRUE(ini.WriteInteger("Main", "FActMathIdx", 2));
    ASSERT_TRUE(ini.WriteInteger("Math_1", "Height", 200));
    EXPECT_EQ(ini.Text(), ReadFile(kData / "settings-stored.ini"));
}

TEST(IniWrite, KeepsCrLfAndByteOrderMark) {
    TIniFile ini = FromText("\xEF\xBB\xBF[S]\r\nk=1\r\n");
    // The existing key is changed in place. The new section is appended after a blank line, every
    // added line takes the file's CR LF ending, and the BOM stays at the start.
    ini.WriteString("S", "k", "2");
    ini.WriteString("T", "n", "3");
    EXPECT_EQ(ini.Text(), "\xEF\xBB\xBF[S]\r\nk=2\r\n\r\n[T]\r\nn=3\r\n");
}

TEST(IniWrite, NewKeyGoesBeforeTheBlankLinesThatEndItsSection) {
    // Writing to [A] through "a" puts k after the comment but before the two blank lines, so the
    // gap before [B] remains. [B] is the last section and gets its key at the end.
    TIniFile ini = FromText("[A]\n; only a comment\n\n\n[B]\n");
    ini.WriteString("a", "k", "v");
    ini.WriteString("B", "k", "w");
    EXPECT_EQ(ini.Text(), "[A]\n; only a comment\nk=v\n\n\n[B]\nk=w\n");
}

TEST(IniWrite, IntoEmptyFile) {
    TIniFile ini;
    // With no text at all, the first write creates the header. A bool is stored as 0, and an empty
    // string leaves nothing after =.
    ini.WriteBool("DM", "AutoMouseMoveOn", false);
    ini.WriteString("DM", "MasterPassword", "");
    EXPECT_EQ(ini.Text(), "[DM]\nAutoMouseMoveOn=0\nMasterPassword=\n");
}

TEST(IniWrite, RepeatedKeyIsWrittenOnceAndShadowsVanish) {
    // The first occurrence is rewritten and the repeat in the second [S] block is removed while
    // its header stays, so no later read can find the old value 2.
    TIniFile ini = FromText("[S]\nk=1\n[S]\nk=2\n");
    ini.WriteString("s", "K", "3");
    EXPECT_EQ(ini.Text(), "[S]\nk=3\n[S]\n");
    EXPECT_EQ(ini.ReadString("S", "k", ""), "3");
}

TEST(IniWrite, DeleteKeyAndEraseSection) {
    TIniFile ini = FromText("[S]\nk=1\nm=2\n[T]\nk=3\n[s]\nK=4\n");
    ini.DeleteKey("S", "k");
    EXPECT_FALSE(ini.ValueExists("S", "k")); // the repeat in the second [s] went too
    EXPECT_TRUE(ini.ValueExists("T", "k"));
    // Only [T] and its line go. The [s] block is left as a bare header because its only key went
    // with DeleteKey.
    ini.EraseSection("t");
    EXPECT_EQ(ini.Text(), "[S]\nm=2\n[s]\n");
}

struct RefusedWrite {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
};

// Each of these would, written as it stands, add or break keys and sections.
const RefusedWrite kRefusedWrites[] = {
    {"line feed in value", "S", "k", "a\n[Other]\nx=1"},
    {"carriage return in value", "S", "k", "a\rb"},
    {"equals in key", "S", "a=b", "v"},
    {"line feed in key", "S", "a\nb", "v"},
    {"key starting a section", "S", "[k", "v"},
    {"key starting a comment", "S", ";k", "v"},
    {"empty key", "S", "", "v"},
    {"blank key", "S", "  ", "v"},
    {"bracket in section", "S]x", "k", "v"},
    {"line feed in section", "S\nk=v", "k", "v"},
};

// Every refused write must return false and leave the text exactly as it was, byte for byte.
TEST(IniWrite, RefusesWhatTheFormatCannotHold) {
    for (const RefusedWrite& c : kRefusedWrites) {
        TIniFile ini = FromText("[S]\nk=old\n");
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(ini.Text(), "[S]\nk=old\n") << c.name;
    }
}

TEST(IniWrite, WrittenValuesReadBack) {
    TIniFile ini;
    // INT32_MIN and a value holding =, ; and # must come back unchanged after a reparse, so the
    // reader must not take these marks as a separator or a comment.
    ASSERT_TRUE(ini.WriteInteger("Math_0", "Color", -16777192));
    ASSERT_TRUE(ini.WriteInteger("Main", "Left", INT32_MIN));
    ASSERT_TRUE(ini.WriteString("DM", "MasterPassword", "p@ss=w;rd#1"));
    TIniFile back = FromText(ini.Text());
    EXPECT_EQ(back.ReadInteger("math_0", "color", 0), -16777192);
    EXPECT_EQ(back.ReadInteger("Main", "Left", 0), INT32_MIN);
    EXPECT_EQ(back.ReadString("DM", "MasterPassword", ""), "p@ss=w;rd#1");
}

// --- Files --------------------------------------------------------------------------------

TEST(IniFileIo, MissingFileLoadsEmptyAndSaveCreatesItPrivate) {
    TempFolder dir;
    TIniFile ini(dir / "ZulMaths.ini");
    // A missing file loads as empty text without an error.
    ASSERT_EQ(ini.Load(), IniError::ieNone);
    EXPECT_TRUE(ini.ReadSections().empty());
    ini.WriteString("DM", "MasterPassword", "secret");
    ASSERT_EQ(ini.Save(), IniError::ieNone) << ini.ErrorMessage();
    // Save creates the new file with mode 0600.
    EXPECT_EQ(ModeOf(dir / "ZulMaths.ini"), 0600);
    EXPECT_EQ(ReadFile(dir / "ZulMaths.ini"), "[DM]\nMasterPassword=secret\n");
    // Nothing else is left in the folder: the temporary file was renamed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(IniFileIo, SaveTightensAnOpenFileToTheUserAlone) {
    TempFolder dir;
    WriteFile(dir / "ZulMaths.ini", "[Main]\nLeft=1\n");
    ::chmod((dir / "ZulMaths.ini").c_str(), 0644);
    TIniFile ini(dir / "ZulMaths.ini");
    ASSERT_EQ(ini.Load(), IniError::ieNone);
    // The file starts at 0644, and Save must still leave it at 0600.
    ini.WriteInteger("Main", "Left", 2);
    ASSERT_EQ(ini.Save(), IniError::ieNone) << ini.ErrorMessage();
    EXPECT_EQ(ModeOf(dir / "ZulMaths.ini"), 0600);
    EXPECT_EQ(ReadFile(dir / "ZulMaths.ini"), "[Main]\nLeft=2\n");
}

TEST(IniFileIo, SaveUnderAStrictUmaskStillWritesReadWrite) {
    TempFolder dir;
    // A umask of 0277 would strip write permission from a new file, yet Save must still end at
    // 0600. The old umask is restored before asserting, so a failure cannot leave it set for later
    // tests.
    mode_t old = ::umask(0277);
    TIniFile ini(dir / "a.ini");
    ini.WriteString("S", "k", "v");
    IniError result = ini.Save();
    ::umask(old);
    ASSERT_EQ(result, IniError::ieNone) << ini.ErrorMessage();
    EXPECT_EQ(ModeOf(dir / "a.ini"), 0600);
}

TEST(IniFileIo, FailedWriteLeavesTheOldFileAndNoTemporary) {
    TempFolder dir;
    const std::string old = "[Main]\nLeft=1\n";
    WriteFile(dir / "ZulMaths.ini", old);
    // The child may write no more than 16 bytes to any file, so writing the new content
    // fails halfway; running as root does not lift this limit.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit and the ignored signal apply only in the child, so the parent and later tests keep
    // their normal limits.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Sets RLIMIT_FSIZE to 16 bytes. Because SIGXFSZ is ignored, going past the limit makes
        // the write fail rather than killing the process.
        struct rlimit limit {
            16, 16
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        TIniFile ini(dir / "ZulMaths.ini");
        // Distinct exit codes show which step failed: 10 for Load, 11 when Save does not report
        // ieWrite with a message. _exit skips the exit handlers the child would otherwise run.
        if (ini.Load() != IniError::ieNone)
            ::_exit(10);
        ini.WriteString("Main", "Left", std::string(100, '9'));
        IniError result = ini.Save();
        ::_exit(result == IniError::ieWrite && !ini.ErrorMessage().empty() ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The old content must survive, and the ini must be the only entry in the folder, which shows
    // that no temporary file was left behind.
    EXPECT_EQ(ReadFile(dir / "ZulMaths.ini"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(IniFileIo, FailuresAreReported) {
    TempFolder dir;
    // No folder to put the temporary file in.
    TIniFile nowhere(dir / "missing" / "ZulMaths.ini");
    // The temporary file goes beside the target, so a missing parent folder fails at ieCreateTemp,
    // and the message names the file.
    EXPECT_EQ(nowhere.Save(), IniError::ieCreateTemp);
    EXPECT_NE(nowhere.ErrorMessage().find("ZulMaths.ini"), std::string::npos);

    // A folder stands where the file should go: the rename fails, the folder stays.
    std::filesystem::create_directory(dir / "taken.ini");
    WriteFile(dir / "taken.ini" / "inside", "x");
    TIniFile taken(dir / "taken.ini");
    // A directory cannot be read as the file, so Load returns ieRead.
    EXPECT_EQ(taken.Load(), IniError::ieRead);
    // A TIniFile that never called Load may still save. Renaming onto a non-empty directory fails
    // as ieRename, and the directory and its content stay as they were.
    TIniFile fresh(dir / "taken.ini");
    fresh.WriteString("S", "k", "v");
    EXPECT_EQ(fresh.Save(), IniError::ieRename);
    EXPECT_EQ(ReadFile(dir / "taken.ini" / "inside"), "x");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(IniFileIo, AFileThatWasNotReadIsNotOverwritten) {
    TempFolder dir;
    const auto path = dir / "ZulMaths.ini";
    {
        WriteFile(path, "[Main]\nLeft=1\n");
        // Grows the file to one byte past kMaxIniFileSize; resize_file fills the new tail with
        // zero bytes.
        std::filesystem::resize_file(path, TIniFile::kMaxIniFileSize + 1);
    }
    TIniFile ini(path);
    // After ieTooLarge, Save returns ieNotLoaded rather than replace content it never read, and
    // the size check shows that the file is untouched.
    EXPECT_EQ(ini.Load(), IniError::ieTooLarge);
    ini.WriteString("Main", "Left", "2");
    EXPECT_EQ(ini.Save(), IniError::ieNotLoaded);
    EXPECT_EQ(std::filesystem::file_size(path), TIniFile::kMaxIniFileSize + 1);
}

TEST(IniFileIo, AFifoDoesNotHangTheReader) {
    TempFolder dir;
    // Opening a FIFO that has no writer would block a plain read, so Load must return ieRead
    // instead of hanging.
    ASSERT_EQ(::mkfifo((dir / "ZulMaths.ini").c_str(), 0600), 0);
    TIniFile ini(dir / "ZulMaths.ini");
    EXPECT_EQ(ini.Load(), IniError::ieRead);
}

TEST(IniFileIo, SaveThroughASymbolicLinkReplacesItsTarget) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "dotfiles");
    WriteFile(dir / "dotfiles" / "zul.ini", "[S]\nk=1\n");
    // The link target is relative and resolves against the link's own folder. Save must write
    // through to dotfiles/zul.ini and keep ZulMaths.ini a link rather than turn it into a regular
    // file.
    std::filesystem::create_symlink("dotfiles/zul.ini", dir / "ZulMaths.ini");
    TIniFile ini(dir / "ZulMaths.ini");
    ASSERT_EQ(ini.Load(), IniError::ieNone);
    ini.WriteString("S", "k", "2");
    ASSERT_EQ(ini.Save(), IniError::ieNone) << ini.ErrorMessage();
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "ZulMaths.ini"));
    EXPECT_EQ(ReadFile(dir / "dotfiles" / "zul.ini"), "[S]\nk=2\n");
}

TEST(IniFileIo, SavedFileLoadsBackByteForByte) {
    TempFolder dir;
    std::filesystem::copy_file(kData / "settings.ini", dir / "ZulMaths.ini");
    TIniFile ini(dir / "ZulMaths.ini");
    ASSERT_EQ(ini.Load(), IniError::ieNone);
    // Load followed by Save with no writes must reproduce the fixture exactly.
    ASSERT_EQ(ini.Save(), IniError::ieNone) << ini.ErrorMessage();
    EXPECT_EQ(ReadFile(dir / "ZulMaths.ini"), ReadFile(kData / "settings.ini"));
}

// --- Hostile bytes ------------------------------------------------------------------------

TEST(IniHostile, AnyBytesLoadAndSurviveARewrite) {
    // The fixed inputs include an empty text, a lone BOM, stray brackets, embedded NUL bytes,
    // mixed CR, CR LF and LF endings, a value of 1 << 20 bytes, 65536 line feeds or brackets, and
    // a line of 5000 equals signs. The explicit length keeps the NUL bytes in the string.
    std::vector<std::string> inputs = {
        "",
        "\xEF\xBB\xBF",
        "[",
        "]",
        "[]\n=\n==\n[[[]]]\n",
        std::string("[S]\nk=a\0b\n\0\0[\0]\n", 15),
        "\r\r\r\n\n\r",
        "[S]\r\nk=v\nm=w\r\n",
        "\xFF\xFE[\x00S]\n",
        "[S]\nk=" + std::string(1 << 20, 'x') + "\n",
        std::string(1 << 16, '\n'),
        std::string(1 << 16, '['),
        "[S]\n" + std::string(5000, '=') + "\n",
    };
    // The fixed seed gives the same 300 random strings on every run, so a failure can be
    // reproduced.
    std::mt19937 random(12345);
    for (int i = 0; i < 300; ++i) {
        // Lengths run from 0 to 199, and each byte is one of the 19 characters of the literal.
        // These cover the INI syntax marks, blanks, both line ends, a quote, the hex prefixes and
        // the three BOM bytes.
        std::string bytes(random() % 200, '\0');
        for (char& c : bytes)
            c = "[]=;#\r\n \tkSv\"$0x\xEF\xBB\xBF"[random() % 19];
        inputs.push_back(bytes);
    }
    for (const std::string& bytes : inputs) {
        TIniFile ini = FromText(bytes);
        std::string text = ini.Text();
        // A second pass changes nothing: what was read is what is written.
        EXPECT_EQ(FromText(text).Text(), text);
        // Every section and key that the listings report must also be found by ValueExists, so
        // listing and lookup agree on the same text.
        for (const std::string& section : ini.ReadSections())
            for (const std::string& key : ini.ReadSection(section))
                EXPECT_TRUE(ini.ValueExists(section, key));
        // Whatever the input, a write must leave text that parses back to the value written.
        ini.WriteInteger("S", "k", 1);
        EXPECT_EQ(FromText(ini.Text()).ReadInteger("S", "k", 0), 1)
            << testing::PrintToString(bytes);
    }
}

// --- String lists -------------------------------------------------------------------------

struct ListCase {
    const char* name;
    std::vector<std::string> strings;
};

const ListCase kListCases[] = {
    {"plain", {"one", "two", "three"}},
    {"quotes inside", {"say \"hi\"", "\"", "\"\"", "a\"b\"c"}},
    {"empty entry in the middle", {"a", "", "c"}},
    {"blanks at the ends", {"  padded  ", " "}},
    {"ini syntax inside", {"[Main]", "k=v", ";comment", "#x", "$FF"}},
    {"single entry", {"only"}},
};

TEST(IniStrings, RoundTripThroughTheFile) {
    for (const ListCase& c : kListCases) {
        // Other=keep shows that saving a list leaves other keys alone. Reading under a different
        // case and into a vector that starts as {"stale"} shows that names ignore case and that
        // loading replaces the vector.
        TIniFile ini = FromText("[Lists]\nOther=keep\n");
        ASSERT_TRUE(SaveStringsToIni(ini, "Lists", "Recent", c.strings)) << c.name;
        TIniFile back = FromText(ini.Text());
        std::vector<std::string> loaded = {"stale"};
        LoadStringsFromIni(back, "lists", "RECENT", loaded);
        EXPECT_EQ(loaded, c.strings) << c.name;
        EXPECT_EQ(back.ReadString("Lists", "Other", ""), "keep") << c.name;
    }
}

TEST(IniStrings, KeysAndQuotingOnFile) {
    TIniFile ini;
    SaveStringsToIni(ini, "S", "Files", {"a \"b\"", ""});
    // On file, entry i is stored as name.List[i], wrapped in double quotes with inner quotes
    // doubled. An empty entry is therefore written as two quotes rather than as nothing.
    EXPECT_EQ(ini.Text(), "[S]\nFiles.List[0]=\"a \"\"b\"\"\"\nFiles.List[1]=\"\"\n");
}

TEST(IniStrings, AShorterListLeavesNoStaleTail) {
    TIniFile ini;
    std::vector<std::string> longList;
    // The list is saved with 250, then 210, then 1 entries. Each save must remove every list key
    // past the new length, which the reloads show and the final ReadSection confirms with only
    // L.List[0].
    for (int i = 0; i < 250; ++i)
        longList.push_back("entry " + std::to_string(i));
    ASSERT_TRUE(SaveStringsToIni(ini, "S", "L", longList));
    std::vector<std::string> loaded;
    LoadStringsFromIni(ini, "S", "L", loaded);
    EXPECT_EQ(loaded, longList);

    // Replaced by a list that reaches past the 201 keys that used to be cleared.
    std::vector<std::string> shorter(longList.begin(), longList.begin() + 210);
    ASSERT_TRUE(SaveStringsToIni(ini, "S", "L", shorter));
    LoadStringsFromIni(ini, "S", "L", loaded);
    EXPECT_EQ(loaded, shorter);

    ASSERT_TRUE(SaveStringsToIni(ini, "S", "L", {"x"}));
    LoadStringsFromIni(ini, "S", "L", loaded);
    EXPECT_EQ(loaded, (std::vector<std::string>{"x"}));
    EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"L.List[0]"}));
}

TEST(IniStrings, OnlyKeysOfTheNamedListAreCleared) {
    TIniFile ini = FromText("[S]\nL.List[0]=\"old\"\nLL.List[0]=\"other\"\nL.List[x]=keep\n"
                            "L.Count=2\n");
    // Saving an empty list removes only L.List[n] keys with a numeric index, so LL.List[0],
    // L.List[x] and L.Count stay.
    SaveStringsToIni(ini, "S", "L", {});
    EXPECT_EQ(ini.Text(), "[S]\nLL.List[0]=\"other\"\nL.List[x]=keep\nL.Count=2\n");
}

TEST(IniStrings, ReadingStopsAtAMissingOrBareEmptyKey) {
    // Loading reads List[0], List[1] and so on until a key is missing or has a bare empty value: A
    // stops at the gap before [3], and B stops at the unquoted empty [1]. An unquoted value such
    // as b is taken as it stands, an unclosed quote loses only its opening mark, and text after a
    // closing quote is dropped.
    TIniFile ini = FromText("[S]\nA.List[0]=\"a\"\nA.List[1]=b\nA.List[3]=\"d\"\n"
                            "B.List[0]=\"a\"\nB.List[1]=\nB.List[2]=\"c\"\n"
                            "C.List[0]=\"open quote\n"
                            "D.List[0]=\"x\"tail\n");
    std::vector<std::string> loaded;
    LoadStringsFromIni(ini, "S", "A", loaded);
    EXPECT_EQ(loaded, (std::vector<std::string>{"a", "b"}));
    LoadStringsFromIni(ini, "S", "B", loaded);
    EXPECT_EQ(loaded, (std::vector<std::string>{"a"}));
    LoadStringsFromIni(ini, "S", "C", loaded);
    EXPECT_EQ(loaded, (std::vector<std::string>{"open quote"}));
    LoadStringsFromIni(ini, "S", "D", loaded);
    EXPECT_EQ(loaded, (std::vector<std::string>{"x"}));
}

TEST(IniStrings, AMissingListKeepsWhatTheCallerHad) {
    // When entry 0 is missing or bare empty, the name is empty or the section is absent, the
    // caller's vector is left untouched; M has no List[0].
    TIniFile ini = FromText("[S]\nL.List[0]=\nM.List[1]=\"x\"\n");
    std::vector<std::string> strings = {"default"};
    LoadStringsFromIni(ini, "S", "L", strings);
    LoadStringsFromIni(ini, "S", "M", strings);
    LoadStringsFromIni(ini, "S", "", strings);
    LoadStringsFromIni(ini, "Nowhere", "L", strings);
    EXPECT_EQ(strings, (std::vector<std::string>{"default"}));
}

TEST(IniStrings, RefusedEntriesChangeNothing) {
    TIniFile ini = FromText("[S]\nL.List[0]=\"keep\"\n");
    // An entry with a line feed, or a name holding =, makes the whole save fail before any key is
    // removed. An empty name returns true yet writes nothing.
    EXPECT_FALSE(SaveStringsToIni(ini, "S", "L", {"fine", "two\nlines"}));
    EXPECT_FALSE(SaveStringsToIni(ini, "S", "bad=name", {"x"}));
    EXPECT_TRUE(SaveStringsToIni(ini, "S", "", {"ignored"}));
    EXPECT_EQ(ini.Text(), "[S]\nL.List[0]=\"keep\"\n");
}

} // namespace
} // namespace zul
