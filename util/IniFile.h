#pragma once
// Ini files as the program has always kept its settings: "[Section]" headers and
// "Key=Value" lines, looked up case-insensitively, every value plain text.
//
// The whole file is held in memory as its lines, so that a rewrite keeps what this
// program does not know: foreign sections and keys, their order, comments, blank lines,
// a UTF-8 byte order mark and the file's line ends (CR LF or LF).
//
// Use one instance for one read or one read-modify-write: Load, read or change keys,
// Save. Load again before the next store, so that two parts of the program that keep
// different sections of the same file never undo each other's changes.
//
// Reading rules:
// - Sections and keys match case-insensitively in ASCII ("main" finds "[Main]").
// - Keys and values lose blanks and tabs at both ends; a key is the text before the first
//   "=". A value enclosed in a pair of double or single quotes is read without them by
//   ReadString (so a value can keep blanks at its ends); ReadRaw leaves them.
// - Lines that are neither a section header nor hold an "=" are kept but mean nothing;
//   so are lines starting with ";" or "#", and keys before the first section.
// - A section may occur twice and a key may repeat: the first occurrence wins.
// - Integers are written in decimal. On reading, an optional sign followed by "0x",
//   "0X" or "$" and hexadecimal digits is hexadecimal (up to 32 bits, so $FF000018 reads
//   as the negative colour value it stands for); otherwise decimal in the 32-bit range.
//   Anything else, or a missing key, gives the default.
// - Booleans are written as 1 or 0 and read as true for any integer other than 0.
// - Any bytes load without harm (NUL, stray CR, lines of any length); a file larger than
//   kMaxIniFileSize is refused rather than read.
//
// Writing rules:
// - A changed key keeps its place and its spelling; a new key goes after the last key of
//   its section; a new section goes to the end of the file.
// - A section name holding "]" or a line break, a key holding "=" or a line break or
//   starting with "[", ";" or "#", and a value holding a line break cannot be stored
//   faithfully; such a write is refused (returns false) instead of corrupting the file.
// - Save replaces the file atomically: a temporary file in the same folder, created with
//   mode 0600, is written, flushed to disk and renamed over the old one. On any failure
//   the old file stays as it was and Save reports why. A symbolic link is followed, so
//   the file it points to is replaced, not the link.
// - After a Load that failed for another reason than a missing file, Save refuses:
//   writing would replace a file whose content was never read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zul {

enum class IniError {
    ieNone,       // success
    ieRead,       // the file exists but could not be read
    ieTooLarge,   // the file is larger than kMaxIniFileSize
    ieNotLoaded,  // Save refused after a failed Load
    ieCreateTemp, // the temporary file could not be created
    ieWrite,      // writing or flushing the temporary file failed
    ieRename,     // the temporary file could not replace the old one
};

// The fixed English text of an error, without path or system detail.
std::string_view ErrorText(IniError code);

class TIniFile {
public:
    // Settings take a few kilobytes. The limit bounds what a damaged file can cost in
    // memory: every line held takes about a hundred bytes, however short it is.
    static constexpr std::uintmax_t kMaxIniFileSize = 1024 * 1024;

    // An empty file at path; nothing is read until Load.
    explicit TIniFile(std::filesystem::path path = {});

    const std::filesystem::path& FileName() const { return FPath; }

    // Reads the file. A missing file loads as empty and is no error.
    IniError Load();
    // Replaces the content by the text of an ini file (used by Load and by tests).
    void SetText(std::string_view bytes);
    // The file's text as Save writes it.
    std::string Text() const;
    // Writes the file atomically (see above).
    IniError Save();
    // The last error of Load or Save with the file name and the system's reason.
    const std::string& ErrorMessage() const { return FErrorMessage; }

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // Section names in file order, the first spelling of each name once.
    std::vector<std::string> ReadSections() const;
    // Key names of a section in file order, each once.
    std::vector<std::string> ReadSection(std::string_view section) const;

    // The value as it stands after "=", trimmed; nullopt when the key is missing.
    std::optional<std::string> ReadRaw(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Each returns false and leaves the file unchanged when the names or the value cannot
    // be stored (see above). Blanks at the ends of a value are not kept by the format.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, std::int64_t value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);

    // Removes every occurrence of the key in every occurrence of the section.
    void DeleteKey(std::string_view section, std::string_view key);
    // Removes the section with its keys and comments.
    void EraseSection(std::string_view section);

    // Reads an integer as the file format defines it; nullopt when text is none.
    static std::optional<std::int32_t> ParseInteger(std::string_view text);

private:
    struct Line {
        std::string text;  // the line as it stands, without its line end
        std::string key;   // trimmed key of a "Key=Value" line, else empty
        std::string value; // trimmed value of a "Key=Value" line
        bool isKey = false;
    };
    struct Section {
        std::string name;        // trimmed name; the preamble has none
        bool hasHeader = false;  // false only for the lines before the first header
        std::vector<Line> lines; // the header line is not among them
        std::string headerText;
    };

    const Line* FindKey(std::string_view section, std::string_view key) const;
    Section* FirstSection(std::string_view section);
    IniError Fail(IniError code, const std::string& detail);

    std::filesystem::path FPath;
    std::vector<Section> FSections; // FSections[0] is the preamble
    bool FHasBom = false;
    bool FCrLf = false;
    bool FLoadFailed = false;
    std::string FErrorMessage;
};

// Stores a list of texts as the keys name.List[0], name.List[1], ... of section, each
// value in double quotes with inner double quotes doubled. Every earlier entry of a list
// of that name is removed first, also those beyond the 201 that older versions cleared,
// so a shorter list never inherits a stale tail. Does nothing when name is empty.
// Returns false when an entry holds a line break (nothing is changed then).
bool SaveStringsToIni(TIniFile& ini, std::string_view section, std::string_view name,
                      const std::vector<std::string>& strings);

// Reads the list back: name.List[0], name.List[1], ... until the first missing key or
// one with nothing after "="; each value loses its enclosing quotes and inner doubled
// quotes become single. An entry stored as "" is an empty text and the list goes on.
// strings is replaced only when name.List[0] holds something; otherwise it is kept as
// it was. Does nothing when name is empty.
void LoadStringsFromIni(const TIniFile& ini, std::string_view section, std::string_view name,
                        std::vector<std::string>& strings);

} // namespace zul
