/*
 * Reads, edits and atomically rewrites an ini file held in memory as a list of sections, each
 * holding its raw lines. Load reads the bytes with a size cap and hands them to SetText, which
 * splits them into Section and Line records. The lookups and writers then work on FSections, and
 * Text joins the lines back together for Save. FSections always begins with the preamble section,
 * which has no header and never matches a name, so FSections.back() is always valid. The list
 * helpers at the end use only ReadSection, WriteString, ReadRaw and DeleteKey.
 */
#include "util/IniFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zul {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t';
}

// Strips only blanks and tabs. SetText removes CRs before trimming, and any other control byte
// stays part of a name or value.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlankChar(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlankChar(s.back()))
        s.remove_suffix(1);
    return s;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case folding covers ASCII only: bytes outside A–Z, including every UTF-8 multi-byte sequence,
// must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

bool HasLineBreak(std::string_view s) {
    return s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos;
}

// A "]" would end the header name early on the next read, and a line break would split the header
// line in two.
bool ValidSection(std::string_view section) {
    return !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

// Each refused form would read back as something else: "=" splits the key from the value, and a
// leading "[", ";" or "#" turns the line into a header or a comment.
bool ValidKey(std::string_view key) {
    if (key.empty() || HasLineBreak(key) || key.find('=') != std::string_view::npos)
        return false;
    return key.front() != '[' && key.front() != ';' && key.front() != '#';
}

bool IsCommentStart(char c) {
    return c == ';' || c == '#';
}

// Returns the value of any hex digit; ParseInteger itself rejects 'a'–'f' when the text is
// decimal.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string SystemReason(int err) {
    return std::strerror(err);
}

// write(2) until everything is out, retrying after signals.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // A short write is not an error: the loop moves past the bytes already written and writes
        // the rest.
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The file a save must replace: the path itself, or where its symbolic link points.
std::filesystem::path SaveTarget(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status does not follow the link, so only a link reaches the steps below; on error
    // the path itself is returned.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)))
        return path;
    // canonical follows the whole chain of links and fails when the final target does not exist.
    std::filesystem::path resolved = std::filesystem::canonical(path, ec);
    if (!ec)
        return resolved;
    // A dangling link: create the file it names.
    std::filesystem::path link = std::filesystem::read_symlink(path, ec);
    if (ec)
        return path;
    // A relative link target is taken relative to the folder that holds the link. Example: the
    // link "cfg/ZulMaths.ini" pointing to "real.ini" gives "cfg/real.ini".
    return link.is_absolute() ? link : path.parent_path() / link;
}

void SyncFolder(const std::filesystem::path& folder) {
    // Flushing the folder makes the directory entry written by rename durable, not only the data
    // in the file.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The rename is done; a folder that cannot be flushed is no reason to report failure.
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

// The final return covers values outside the enumerators, which the switch does not handle.
std::string_view ErrorText(IniError code) {
    switch (code) {
    case IniError::ieNone:
        return "No error";
    case IniError::ieRead:
        return "Cannot read the settings file";
    case IniError::ieTooLarge:
        return "The settings file is too large to be a settings file";
    case IniError::ieNotLoaded:
        return "The settings file could not be read, so it is not overwritten";
    case IniError::ieCreateTemp:
        return "Cannot create a temporary file beside the settings file";
    case IniError::ieWrite:
        return "Cannot write the settings file";
    case IniError::ieRename:
        return "Cannot replace the settings file";
    }
    return "Unknown error";
}

// SetText({}) creates the preamble section, so FSections is never empty from construction on.
TIniFile::TIniFile(std::filesystem::path path) : FPath(std::move(path)) {
    SetText({});
}

// Builds "text: path" or "text: path: detail" and stores it for ErrorMessage. It passes the code
// through, so callers can write return Fail(...).
IniError TIniFile::Fail(IniError code, const std::string& detail) {
    FErrorMessage = std::string(ErrorText(code)) + ": " + FPath.string();
    if (!detail.empty())
        FErrorMessage += ": " + detail;
    return code;
}

IniError TIniFile::Load() {
    // Cleared first, so every failing path leaves an empty file and a message from this call only.
    SetText({});
    FLoadFailed = false;
    FErrorMessage.clear();
    // Non-blocking, so that a FIFO in the file's place cannot hang the program.
    int fd = ::open(FPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A missing file leaves FLoadFailed false, so a later Save may create the file.
        if (errno == ENOENT)
            return IniError::ieNone;
        FLoadFailed = true;
        return Fail(IniError::ieRead, SystemReason(errno));
    }
    struct stat st {};
    int statError = ::fstat(fd, &st) != 0 ? errno : 0;
    // Directories, FIFOs and devices are refused here, before any read is tried.
    if (statError != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        FLoadFailed = true;
        if (statError == 0)
            return Fail(IniError::ieRead,
                        S_ISDIR(st.st_mode) ? SystemReason(EISDIR) : "not a regular file");
        return Fail(IniError::ieRead, SystemReason(statError));
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // errno is saved before close, which may change it.
            int err = errno;
            ::close(fd);
            FLoadFailed = true;
            return Fail(IniError::ieRead, SystemReason(err));
        }
        if (n == 0)
            break;
        // Checked while reading, not from the size: the file may grow under us.
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxIniFileSize) {
            ::close(fd);
            FLoadFailed = true;
            // Example: a file of exactly kMaxIniFileSize (1048576) bytes loads; one more byte
            // gives ieTooLarge and empty content.
            return Fail(IniError::ieTooLarge, {});
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    SetText(bytes);
    return IniError::ieNone;
}

void TIniFile::SetText(std::string_view bytes) {
    FSections.clear();
    FSections.push_back(Section{});
    // The mark is removed so it does not hide the first header or key, and Text writes it back.
    FHasBom = bytes.substr(0, kBom.size()) == kBom;
    if (FHasBom)
        bytes.remove_prefix(kBom.size());
    std::size_t firstEol = bytes.find('\n');
    // The line-end style comes from the first line only: "a\r\nb\n" is saved with CR LF
    // throughout.
    FCrLf = firstEol != std::string_view::npos && firstEol > 0 && bytes[firstEol - 1] == '\r';

    while (!bytes.empty()) {
        std::size_t eol = bytes.find('\n');
        std::string_view text = bytes.substr(0, eol);
        // For a last line without a line end, eol is npos and the rest is consumed. A final "\n"
        // leaves bytes empty, so no extra empty line is added.
        bytes.remove_prefix(eol == std::string_view::npos ? bytes.size() : eol + 1);
        // All of them: a rewrite must not turn a stray CR into a line end of its own.
        while (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);

        std::string_view lead = Trim(text);
        // Any line whose first non-blank character is "[" starts a section, even without a closing
        // "]". The name is the trimmed text after "[" up to the first "]" or the line's end.
        // Example: "  [ Main ] x" gives the name "Main", and the whole line is kept as headerText
        // for the rewrite.
        if (!lead.empty() && lead.front() == '[') {
            Section section;
            section.hasHeader = true;
            section.headerText = std::string(text);
            std::string_view name = lead.substr(1);
            name = name.substr(0, name.find(']'));
            section.name = std::string(Trim(name));
            FSections.push_back(std::move(section));
            continue;
        }
        Line line;
        line.text = std::string(text);
        std::size_t eq = lead.find('=');
        // Comment lines and lines with an empty key ("=x") stay plain text with isKey false. The
        // key ends at the first "=", so "a=b=c" has the key "a" and the value "b=c".
        if (!lead.empty() && !IsCommentStart(lead.front()) && eq != std::string_view::npos) {
            std::string_view key = Trim(lead.substr(0, eq));
            if (!key.empty()) {
                line.isKey = true;
                line.key = std::string(key);
                line.value = std::string(Trim(lead.substr(eq + 1)));
            }
        }
        // Lines before any header land in the preamble, which every lookup skips.
        FSections.back().lines.push_back(std::move(line));
    }
}

std::string TIniFile::Text() const {
    // Every line gets a line end, the last one included, so a file without a final line end gains
    // one on save.
    std::string_view eol = FCrLf ? "\r\n" : "\n";
    std::string out;
    if (FHasBom)
        out += kBom;
    for (const Section& section : FSections) {
        if (section.hasHeader) {
            out += section.headerText;
            out += eol;
        }
        for (const Line& line : section.lines) {
            out += line.text;
            out += eol;
        }
    }
    return out;
}

IniError TIniFile::Save() {
    FErrorMessage.clear();
    if (FLoadFailed)
        return Fail(IniError::ieNotLoaded, {});
    // The temporary file goes in the resolved target's folder, so rename replaces the target
    // within one file system and leaves a link in place.
    std::filesystem::path target = SaveTarget(FPath);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    // Example: the target "/x/ZulMaths.ini" gives the template "/x/.ZulMaths.ini.XXXXXX". mkostemp
    // overwrites the six X in tempName in place, which is why tempName is a mutable string.
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string tempName = (folder / hidden).string();
    int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0)
        return Fail(IniError::ieCreateTemp, SystemReason(errno));

    // mkostemp already asks for 0600, but a umask could take the write bit away.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, Text()) && ::fsync(fd) == 0;
    // errno is read right after the chain, so it holds the error of whichever call failed; when ok
    // is true the value is not used.
    int err = errno;
    // A failing close can still mean lost data, so it turns success into ieWrite. After an earlier
    // failure, the first error is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tempName.c_str());
        return Fail(IniError::ieWrite, SystemReason(err));
    }
    // The old file is replaced only here. Every earlier failure leaves it untouched and removes
    // the temporary file.
    if (::rename(tempName.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(tempName.c_str());
        return Fail(IniError::ieRename, SystemReason(err));
    }
    SyncFolder(folder);
    return IniError::ieNone;
}

// Searches every occurrence of the section in file order and returns the first matching key. A key
// missing from the first "[Main]" is therefore still found in a later "[Main]".
const TIniFile::Line* TIniFile::FindKey(std::string_view section, std::string_view key) const {
    key = Trim(key);
    section = Trim(section);
    for (const Section& s : FSections) {
        if (!s.hasHeader || !SameName(s.name, section))
            continue;
        for (const Line& line : s.lines)
            if (line.isKey && SameName(line.key, key))
                return &line;
    }
    return nullptr;
}

// Returns the first occurrence only; WriteString appends new keys there.
TIniFile::Section* TIniFile::FirstSection(std::string_view section) {
    section = Trim(section);
    for (Section& s : FSections)
        if (s.hasHeader && SameName(s.name, section))
            return &s;
    return nullptr;
}

bool TIniFile::SectionExists(std::string_view section) const {
    section = Trim(section);
    return std::any_of(FSections.begin(), FSections.end(),
                       [&](const Section& s) { return s.hasHeader && SameName(s.name, section); });
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return FindKey(section, key) != nullptr;
}

// Names are deduplicated case-insensitively, keeping the first spelling: "[Main]" followed by
// "[MAIN]" gives {"Main"}.
std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> names;
    for (const Section& s : FSections) {
        if (!s.hasHeader)
            continue;
        bool seen = std::any_of(names.begin(), names.end(),
                                [&](const std::string& n) { return SameName(n, s.name); });
        if (!seen)
            names.push_back(s.name);
    }
    return names;
}

// Gathers keys from every occurrence of the section, so the list matches what FindKey can find.
std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
    section = Trim(section);
    std::vector<std::string> keys;
    for (const Section& s : FSections) {
        if (!s.hasHeader || !SameName(s.name, section))
            continue;
        for (const Line& line : s.lines) {
            if (!line.isKey)
                continue;
            bool seen = std::any_of(keys.begin(), keys.end(),
                                    [&](const std::string& k) { return SameName(k, line.key); });
            if (!seen)
                keys.push_back(line.key);
        }
    }
    return keys;
}

std::optional<std::string> TIniFile::ReadRaw(std::string_view section, std::string_view key) const {
    const Line* line = FindKey(section, key);
    if (line == nullptr)
        return std::nullopt;
    return line->value;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
    const Line* line = FindKey(section, key);
    if (line == nullptr)
        return std::string(defaultValue);
    std::string_view value = line->value;
    // Only one enclosing pair of quotes is removed, and inner quotes stay as they are. Example: 'a
    // b' reads as a b, while a lone "x stays "x.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::optional<std::int32_t> TIniFile::ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    bool hex = false;
    // The sign comes before the hex prefix: "-0x10" gives -16, and "0x-10" fails.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        hex = true;
        text.remove_prefix(2);
    } else if (!text.empty() && text.front() == '$') {
        hex = true;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;

    const std::uint64_t base = hex ? 16 : 10;
    // Hexadecimal spans the full 32 bits (colours with a top byte); decimal the signed range.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t magnitude = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0 || static_cast<std::uint64_t>(digit) >= base)
            return std::nullopt;
        magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
        // Checked after every digit, so magnitude stays at most 0xFFFFFFFF * 16 + 15 and never
        // overflows 64 bits.
        if (magnitude > limit)
            return std::nullopt;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    // The negation happens in unsigned 32-bit arithmetic, and the conversion to int32 keeps the
    // bit pattern. Example: "$FF000018" gives 0xFF000018, a negative int32, and "-$1" gives
    // 0xFFFFFFFF, that is -1.
    if (negative)
        bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
    // A missing key gives the default here, and a present value that ParseInteger rejects gives it
    // through value_or. ReadString removes enclosing quotes first, so a stored "12" in quotes
    // reads as 12.
    if (!ValueExists(section, key))
        return defaultValue;
    return ParseInteger(ReadString(section, key, {})).value_or(defaultValue);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    // The default passes through as 1 or 0, so an unparsable value also yields the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    value = Trim(value);
    // Trimmed first because SetText trims on reading, so the checks run on exactly what will be
    // stored and read back.
    if (!ValidSection(section) || !ValidKey(key) || HasLineBreak(value))
        return false;

    // Update the first occurrence in place and drop the shadowed repeats.
    bool done = false;
    // Repeats are erased across every occurrence of the section, so after the write the file holds
    // the key only once there.
    for (Section& s : FSections) {
        if (!s.hasHeader || !SameName(s.name, section))
            continue;
        for (auto it = s.lines.begin(); it != s.lines.end();) {
            if (!it->isKey || !SameName(it->key, key)) {
                ++it;
            } else if (!done) {
                it->value = std::string(value);
                // The line is rebuilt from the existing key spelling: writing "KEY" over "Key = 1"
                // gives "Key=2", and blanks around "=" are not kept.
                it->text = it->key + "=" + it->value;
                done = true;
                ++it;
            } else {
                it = s.lines.erase(it);
            }
        }
    }
    if (done)
        return true;

    Line line;
    line.isKey = true;
    line.key = std::string(key);
    line.value = std::string(value);
    line.text = line.key + "=" + line.value;

    Section* target = FirstSection(section);
    if (target == nullptr) {
        // Keep a blank line between the sections a person reads.
        bool empty = FSections.size() == 1 && FSections[0].lines.empty();
        std::vector<Line>& last = FSections.back().lines;
        // Example: a file ending in the line "x=1" gets a blank line before the new "[Section]",
        // and a file already ending in a blank line gets no second one.
        if (!empty &&
            (last.empty() ? !FSections.back().hasHeader : !Trim(last.back().text).empty()))
            last.push_back(Line{});
        Section fresh;
        fresh.hasHeader = true;
        fresh.name = std::string(section);
        fresh.headerText = "[" + fresh.name + "]";
        FSections.push_back(std::move(fresh));
        target = &FSections.back();
    }
    // After the last line that says something, before the blank lines that end the section.
    auto lastUsed = std::find_if(target->lines.rbegin(), target->lines.rend(),
                                 [](const Line& l) { return !Trim(l.text).empty(); });
    // base() of the reverse iterator points just after the last non-blank line. When the section
    // holds only blank lines or none, it is begin(), so the key goes first. Example: the lines
    // "a=1", "", "" get the new key at index 1.
    target->lines.insert(lastUsed.base(), std::move(line));
    return true;
}

bool TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int64_t value) {
    // ReadInteger reads back only values in its 32-bit range; any other value stored here reads as
    // the default.
    return WriteString(section, key, std::to_string(value));
}

bool TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
    section = Trim(section);
    key = Trim(key);
    for (Section& s : FSections) {
        if (!s.hasHeader || !SameName(s.name, section))
            continue;
        // Lines that are not keys stay, comments and blank lines among them.
        std::erase_if(s.lines, [&](const Line& l) { return l.isKey && SameName(l.key, key); });
    }
}

void TIniFile::EraseSection(std::string_view section) {
    section = Trim(section);
    // Erases every occurrence of the section. The preamble has no header and is never removed,
    // which keeps FSections non-empty.
    std::erase_if(FSections,
                  [&](const Section& s) { return s.hasHeader && SameName(s.name, section); });
}

namespace {

std::string ListKey(std::string_view name, std::size_t i) {
    // Example: the name "Recent" and i 3 give "Recent.List[3]".
    return std::string(name) + ".List[" + std::to_string(i) + "]";
}

// Whether key has the form name.List[digits], compared as the file compares keys.
bool IsListKey(std::string_view key, std::string_view name) {
    std::string prefix = std::string(name) + ".List[";
    // The "+ 2" requires at least one digit and the closing "]", so "Recent.List[]" does not
    // match.
    if (key.size() < prefix.size() + 2 || !SameName(key.substr(0, prefix.size()), prefix) ||
        key.back() != ']')
        return false;
    std::string_view digits = key.substr(prefix.size(), key.size() - prefix.size() - 1);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Quoted(std::string_view s) {
    std::string out = "\"";
    // Example: a"b becomes "a""b". The quotes also keep blanks at the ends, which WriteString
    // would otherwise trim.
    for (char c : s) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

// Takes the text between a leading quote and its closing quote, undoubling inner quotes;
// a value that does not start with a quote is the text itself.
std::string Dequoted(std::string_view s) {
    if (s.empty() || s.front() != '"')
        return std::string(s);
    std::string out;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i] == '"') {
            if (i + 1 < s.size() && s[i + 1] == '"') {
                out += '"';
                ++i;
                continue;
            }
            // An undoubled quote ends the text, and anything after it is dropped; without a
            // closing quote, the rest of the value is taken.
            break;
        }
        out += s[i];
    }
    return out;
}

} // namespace

bool SaveStringsToIni(TIniFile& ini, std::string_view section, std::string_view name,
                      const std::vector<std::string>& strings) {
    if (name.empty())
        return true;
    // Checking the key for index 0 covers every index, since only the digits differ. All checks
    // run before anything is deleted.
    if (!ValidSection(Trim(section)) || !ValidKey(Trim(ListKey(name, 0))))
        return false;
    if (std::any_of(strings.begin(), strings.end(),
                    [](const std::string& s) { return HasLineBreak(s); }))
        return false;
    // Entries of any index are deleted first, so a list of 2 replacing one of 5 leaves no List[2]
    // to List[4].
    for (const std::string& key : ini.ReadSection(section))
        if (IsListKey(key, name))
            ini.DeleteKey(section, key);
    for (std::size_t i = 0; i < strings.size(); ++i)
        if (!ini.WriteString(section, ListKey(name, i), Quoted(strings[i])))
            return false;
    return true;
}

void LoadStringsFromIni(const TIniFile& ini, std::string_view section, std::string_view name,
                        std::vector<std::string>& strings) {
    if (name.empty())
        return;
    std::optional<std::string> first = ini.ReadRaw(section, ListKey(name, 0));
    // A missing or empty first entry leaves strings untouched, so the caller's defaults survive.
    if (!first || first->empty())
        return;
    strings.clear();
    // The loop stops at the first gap: with List[0], List[1] and List[3] present, only two entries
    // are read.
    for (std::size_t i = 0;; ++i) {
        std::optional<std::string> raw = ini.ReadRaw(section, ListKey(name, i));
        if (!raw || raw->empty())
            break;
        strings.push_back(Dequoted(*raw));
    }
}

} // namespace zul
