/*
 * Decides the folder that holds the program's data and ini file. CurrentDataFolderInputs gathers
 * environment variables, the passwd home and the executable's folder. DataFolder then picks, in
 * this order: ZULMATHS_HOME, a program folder that already holds the ini file (portable use),
 * XDG_DATA_HOME, then HOME/.local/share. It normalizes the result and, when asked, creates it with
 * mode 0700. Keeping the inputs apart lets DataFolder run on any given set of inputs.
 */
#include "util/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zul {

namespace {

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

// Unset and empty both count as not given.
bool Given(const std::optional<std::string>& value) {
    return value && !value->empty();
}

std::optional<std::string> PasswdHome() {
    // sysconf returns -1 when it gives no size, so 16384 bytes is used instead.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 ||
        result == nullptr || result->pw_dir == nullptr || result->pw_dir[0] == '\0')
        return std::nullopt;
    return std::string(result->pw_dir);
}

// mkdir -p with mode 0700 for every folder it makes; true when folder is a directory.
bool MakeFolder(const std::filesystem::path& folder, std::string& error) {
    // Creates each prefix in turn, for "/a/b" first "/", then "/a", then "/a/b". EEXIST is
    // accepted for existing parts, and the directory check after the loop catches a file holding
    // that name.
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            error =
                "Cannot create the data folder " + partial.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "The data folder " + folder.string() + " is not a folder";
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    // On error the path is empty, which DataFolder treats as no program folder.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe.parent_path();
}

DataFolderInputs CurrentDataFolderInputs() {
    DataFolderInputs inputs;
    inputs.zulmathsHome = Env("ZULMATHS_HOME");
    inputs.xdgDataHome = Env("XDG_DATA_HOME");
    inputs.home = Env("HOME");
    // HOME that is unset or empty falls back to the passwd entry of the current user.
    if (!Given(inputs.home))
        inputs.home = PasswdHome();
    inputs.programFolder = ProgramFolder();
    return inputs;
}

std::filesystem::path IniFilePath(const std::filesystem::path& folder) {
    return folder / kIniFileName;
}

DataFolderResult DataFolder(const DataFolderInputs& inputs, DataFolderUse use) {
    DataFolderResult result;
    std::error_code ec;
    bool portable = false;
    if (Given(inputs.zulmathsHome)) {
        // A relative ZULMATHS_HOME is made absolute against the current folder; on failure an
        // empty folder and the error are returned.
        result.folder = std::filesystem::absolute(*inputs.zulmathsHome, ec);
        if (ec) {
            result.folder.clear();
            result.error = "Cannot use ZULMATHS_HOME " + *inputs.zulmathsHome + ": " + ec.message();
            return result;
        }
    } else if (!inputs.programFolder.empty() &&
               std::filesystem::is_regular_file(IniFilePath(inputs.programFolder), ec)) {
        result.folder = inputs.programFolder;
        portable = true;
    } else if (Given(inputs.xdgDataHome) &&
               std::filesystem::path(*inputs.xdgDataHome).is_absolute()) {
        result.folder = std::filesystem::path(*inputs.xdgDataHome) / kDataFolderName;
    } else if (Given(inputs.home)) {
        result.folder = std::filesystem::path(*inputs.home) / ".local" / "share" / kDataFolderName;
    } else {
        result.error = "No data folder: neither ZULMATHS_HOME, XDG_DATA_HOME nor a home "
                       "folder is known";
        return result;
    }
    // lexically_normal keeps a trailing separator as an empty filename, so "/data/" is cut to
    // "/data" while the root "/" stays as it is.
    result.folder = result.folder.lexically_normal();
    if (!result.folder.empty() && !result.folder.has_filename() &&
        result.folder != result.folder.root_path())
        result.folder = result.folder.parent_path(); // drop a trailing separator
    // A portable folder already exists and is not created; if creation fails, the folder is
    // cleared and the error kept.
    if (use == DataFolderUse::dfCreate && !portable && !MakeFolder(result.folder, result.error))
        result.folder.clear();
    return result;
}

} // namespace zul
