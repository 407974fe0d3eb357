/*
 * Tests how DataFolder chooses and creates the folder for ZulMaths.ini from a DataFolderInputs
 * record of home, program folder and environment values, all placed inside a scratch TempFolder. A
 * table walks the order of candidates: ZULMATHS_HOME, then a portable program folder, then
 * XDG_DATA_HOME, then home/.local/share. Each case is looked up with dfLookup and then made with
 * dfCreate, and the two must agree. Further tests check that lookup creates nothing, that new
 * folders get mode 0700 while existing ones keep theirs, and that failures give an empty folder
 * with a non-empty error.
 */
#include "util/DataFolder.h"

#include "tests/util/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zul {
namespace {

using test::TempFolder;
using test::WriteFile;

// Masks st_mode with 07777 to drop the file type bits, so results compare directly with 0700 or
// 0755. A failed stat is reported as a test failure and yields 0 from the zeroed struct.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// A scratch world: a program folder with or without ZulMaths.ini, a home, an XDG folder.
struct World {
    // Creates opt/zul and home under the scratch root up front, so the program folder and home
    // exist in every case. The portable ini appears only after MakePortable.
    World() {
        std::filesystem::create_directories(root / "opt" / "zul");
        std::filesystem::create_directories(root / "home");
    }
    // Sets only home and programFolder, so zulmathsHome and xdgDataHome are left for each test to
    // fill in.
    DataFolderInputs Inputs() const {
        DataFolderInputs in;
        in.home = (root / "home").string();
        in.programFolder = root / "opt" / "zul";
        return in;
    }
    // A regular file with this name makes the program folder portable;
    // PortableNeedsTheIniToBeAFile shows that a directory of the same name does not.
    void MakePortable() const { WriteFile(root / "opt" / "zul" / "ZulMaths.ini", "[Main]\n"); }

    TempFolder root;
};

// Mixes in World, so each TEST_F gets a fresh scratch root that it reaches as root.
class DataFolderTest : public testing::Test, protected World {};

struct OrderCase {
    const char* name;
    const char* zulmathsHome; // relative to the scratch root; nullptr: unset
    const char* xdgDataHome;  // relative to the scratch root, "" empty, "~rel" relative value
    bool portable;
    const char* expected; // relative to the scratch root
};

// Expected paths are compared after lexically_normal, so "mine/" must come back as "mine". The
// "~rel" marker stands for a relative XDG_DATA_HOME, which must be ignored just like an unset one.
const OrderCase kOrderCases[] = {
    {"ZULMATHS_HOME wins over everything", "mine", "xdg", true, "mine"},
    {"portable program folder", nullptr, "xdg", true, "opt/zul"},
    {"empty ZULMATHS_HOME counts as unset", "", "xdg", true, "opt/zul"},
    {"XDG_DATA_HOME", nullptr, "xdg", false, "xdg/ZulMaths"},
    {"home when XDG_DATA_HOME unset", nullptr, nullptr, false, "home/.local/share/ZulMaths"},
    {"home when XDG_DATA_HOME empty", nullptr, "", false, "home/.local/share/ZulMaths"},
    {"home when XDG_DATA_HOME relative", nullptr, "~rel", false, "home/.local/share/ZulMaths"},
    {"trailing separator dropped", "mine/", nullptr, false, "mine"},
};

TEST(DataFolderOrder, OrderOfTheCandidates) {
    for (const OrderCase& c : kOrderCases) {
        World world;
        const std::filesystem::path& root = world.root.Path();
        DataFolderInputs in = world.Inputs();
        // A null pointer leaves the field untouched. An empty string is passed through as empty,
        // and the table expects it to be treated as unset.
        if (c.zulmathsHome != nullptr)
            in.zulmathsHome = *c.zulmathsHome ? (root / c.zulmathsHome).string() : "";
        if (c.xdgDataHome != nullptr) {
            std::string xdg = c.xdgDataHome;
            // Empty stays empty, "~rel" becomes the relative "share", and any other value is made
            // absolute under the root.
            in.xdgDataHome = xdg.empty() ? "" : xdg == "~rel" ? "share" : (root / xdg).string();
        }
        if (c.portable)
            world.MakePortable();
        DataFolderResult lookup = DataFolder(in, DataFolderUse::dfLookup);
        EXPECT_EQ(lookup.error, "") << c.name;
        EXPECT_EQ(lookup.folder, (root / c.expected).lexically_normal()) << c.name;
        // dfCreate must pick the same folder as dfLookup and leave a directory there, including
        // the portable case, where the folder already exists.
        DataFolderResult made = DataFolder(in, DataFolderUse::dfCreate);
        EXPECT_EQ(made.folder, lookup.folder) << c.name;
        EXPECT_TRUE(std::filesystem::is_directory(made.folder)) << c.name;
    }
}

TEST_F(DataFolderTest, LookupCreatesNothing) {
    DataFolderResult r = DataFolder(Inputs(), DataFolderUse::dfLookup);
    // With no environment value and no portable ini, lookup names home/.local/share/ZulMaths but
    // must not create even its first missing level, .local.
    EXPECT_EQ(r.folder, root / "home" / ".local" / "share" / "ZulMaths");
    EXPECT_FALSE(std::filesystem::exists(root / "home" / ".local"));
}

TEST_F(DataFolderTest, CreatedFoldersAreTheUsersAlone) {
    DataFolderResult r = DataFolder(Inputs(), DataFolderUse::dfCreate);
    ASSERT_EQ(r.error, "");
    // Every level that dfCreate makes gets 0700, not only the last one, so .local and share are
    // private as well.
    EXPECT_EQ(ModeOf(root / "home" / ".local"), 0700u);
    EXPECT_EQ(ModeOf(root / "home" / ".local" / "share"), 0700u);
    EXPECT_EQ(ModeOf(r.folder), 0700u);
    EXPECT_EQ(IniFilePath(r.folder), r.folder / "ZulMaths.ini");
}

TEST_F(DataFolderTest, AnExistingFolderKeepsItsMode) {
    std::filesystem::create_directories(root / "shared");
    ::chmod((root / "shared").c_str(), 0755);
    DataFolderInputs in = Inputs();
    in.zulmathsHome = (root / "shared").string();
    // The folder already exists with 0755, and dfCreate must succeed without narrowing it to 0700.
    ASSERT_EQ(DataFolder(in, DataFolderUse::dfCreate).error, "");
    EXPECT_EQ(ModeOf(root / "shared"), 0755u);
}

TEST_F(DataFolderTest, RelativeZulmathsHomeIsMadeAbsolute) {
    DataFolderInputs in = Inputs();
    // A relative value is resolved against the current working directory at the time of lookup.
    in.zulmathsHome = "notes-here";
    DataFolderResult r = DataFolder(in, DataFolderUse::dfLookup);
    EXPECT_TRUE(r.folder.is_absolute());
    EXPECT_EQ(r.folder, (std::filesystem::current_path() / "notes-here").lexically_normal());
}

TEST_F(DataFolderTest, PortableNeedsTheIniToBeAFile) {
    std::filesystem::create_directory(root / "opt" / "zul" / "ZulMaths.ini");
    DataFolderResult r = DataFolder(Inputs(), DataFolderUse::dfLookup);
    EXPECT_EQ(r.folder, root / "home" / ".local" / "share" / "ZulMaths");
}

TEST_F(DataFolderTest, Failures) {
    DataFolderInputs nothing;
    // Inputs with nothing set, not even home, leave no candidate at all.
    DataFolderResult none = DataFolder(nothing, DataFolderUse::dfLookup);
    EXPECT_TRUE(none.folder.empty());
    EXPECT_FALSE(none.error.empty());

    WriteFile(root / "afile", "x");
    DataFolderInputs in = Inputs();
    in.zulmathsHome = (root / "afile").string();
    // A regular file stands where the folder should be, so creation fails and the error names that
    // path.
    DataFolderResult onFile = DataFolder(in, DataFolderUse::dfCreate);
    EXPECT_TRUE(onFile.folder.empty());
    EXPECT_NE(onFile.error.find("afile"), std::string::npos);

    // A path below a regular file fails as well, because its parent is not a directory.
    in.zulmathsHome = (root / "afile" / "below").string();
    DataFolderResult belowFile = DataFolder(in, DataFolderUse::dfCreate);
    EXPECT_TRUE(belowFile.folder.empty());
    EXPECT_FALSE(belowFile.error.empty());
}

TEST(DataFolderCurrent, ProgramFolderHoldsThisTest) {
    // The folder ProgramFolder returns must be an existing directory that holds a
    // test_util_ini_links entry.
    std::filesystem::path folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::exists(folder / "test_util_ini_links"));
}

} // namespace
} // namespace zul
