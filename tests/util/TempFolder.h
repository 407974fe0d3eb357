/*
 * TempFolder makes a uniquely named folder with mkdtemp when constructed and removes it
 * recursively when destroyed. It cannot be copied, so just one object deletes each folder.
 * WriteFile and ReadFile move raw bytes into and out of files in it.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zul::test {

class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the X's in place, so the pattern must be a writable buffer and
        // afterwards holds the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "zul-util-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
    }
    // Errors from remove_all go to ec and are dropped, so the destructor never throws.
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    std::filesystem::path operator/(std::string_view name) const { return FPath / name; }

private:
    std::filesystem::path FPath;
};

// Binary mode means no newline translation, and trunc replaces any old contents; write errors are
// not reported.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads every byte up to end of file, with no newline translation.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace zul::test
