#pragma once
// Where the notes and ZulMaths.ini live.
//
// The program used to keep them beside its program file. That folder is seldom writable
// on Linux and vanishes with a rebuild, so the data folder is, in this order:
//   1. the folder named by $ZULMATHS_HOME (made absolute against the current folder);
//   2. the program's folder, if it already holds ZulMaths.ini (a portable copy);
//   3. $XDG_DATA_HOME/ZulMaths, or ~/.local/share/ZulMaths when $XDG_DATA_HOME is unset,
//      empty or relative (relative values are invalid in the XDG base directory rules).
// An empty variable counts as unset. In the first and third case the folder, and any
// missing folder above it, is created with mode 0700 on first use; the portable folder
// exists already by definition.
//
// The environment and the program's folder are passed in, so tests need neither
// environment variables nor a real program file; CurrentDataFolderInputs reads the real
// ones.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zul {

inline constexpr std::string_view kIniFileName = "ZulMaths.ini";
inline constexpr std::string_view kDataFolderName = "ZulMaths";

struct DataFolderInputs {
    std::optional<std::string> zulmathsHome; // $ZULMATHS_HOME
    std::optional<std::string> xdgDataHome;  // $XDG_DATA_HOME
    std::optional<std::string> home;         // $HOME, else the home folder of the user
    std::filesystem::path programFolder;     // folder of the running program file, or empty
};

// The inputs of this process: its environment and the folder of /proc/self/exe.
DataFolderInputs CurrentDataFolderInputs();

// The folder of the running program file; empty when the system does not tell.
std::filesystem::path ProgramFolder();

enum class DataFolderUse {
    dfLookup, // only name the folder (reading settings creates nothing)
    dfCreate, // create it when missing, as before writing into it
};

struct DataFolderResult {
    std::filesystem::path folder; // empty only when error is set
    std::string error;            // why no folder could be named or created; empty if none
};

DataFolderResult DataFolder(const DataFolderInputs& inputs, DataFolderUse use);

// folder / ZulMaths.ini
std::filesystem::path IniFilePath(const std::filesystem::path& folder);

} // namespace zul
