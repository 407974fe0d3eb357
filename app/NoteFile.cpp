/*
 * Decides a note's format from its file name and moves note text between files and the in-memory
 * editor. ReadNote loads UTF-8 bytes from a file or standard input into a TMemoryNote as UTF-16.
 * NoteFileText turns an editor's text back into UTF-8, and WriteNoteText puts those bytes on
 * standard output or replaces a file through a temporary file and a rename. The path "-" means
 * standard input when reading and standard output when writing.
 */
#include "app/NoteFile.h"

#include "calc/Utf16.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace zul::app {

namespace {

// tail must be lowercase, since only the characters of s are lowered: ".rtf" matches "A.RTF", but
// a tail of ".RTF" would match nothing.
bool EndsWithNoCase(const std::string& s, std::string_view tail) {
    if (s.size() < tail.size())
        return false;
    for (std::size_t k = 0; k < tail.size(); ++k) {
        const char a = s[s.size() - tail.size() + k];
        if (std::tolower(static_cast<unsigned char>(a)) != tail[k])
            return false;
    }
    return true;
}

std::string StripBom(std::string text) {
    // Only bytes at the very start are removed, and only once.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    return text;
}

} // namespace

TNoteFormat NoteFormatOf(const std::string& path) {
    return EndsWithNoCase(path, ".rtf") ? TNoteFormat::Rtf : TNoteFormat::PlainText;
}

bool KeepsFormats(TNoteFormat format) {
    return format == TNoteFormat::Rtf;
}

bool ReadNote(const std::string& path, TMemoryNote& note, std::string& error) {
    std::string text;
    if (path == "-") {
        // Standard input is read in 64 KiB chunks until fread returns 0; ferror then tells the end
        // of input apart from a read error.
        char buffer[1 << 16];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
            text.append(buffer, n);
        if (std::ferror(stdin)) {
            error = "standard input: read error";
            return false;
        }
    } else {
        // ate opens the file positioned at its end, so tellg gives its size.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) {
            error = path + ": " + std::strerror(errno);
            return false;
        }
        const std::streamoff size = in.tellg();
        // A 1200-byte file is resized to 1200 and read in one go; a size of 0 or -1 takes the
        // branch below.
        if (size > 0) {
            text.resize(std::size_t(size));
            in.seekg(0);
            in.read(text.data(), size);
        } else {
            // A file whose size is not known ahead (a pipe, /proc): read to its end.
            in.clear();
            in.seekg(0);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (in.bad()) {
            error = path + ": read error";
            return false;
        }
    }
    note.SetPlainText(Utf8ToUtf16(StripBom(std::move(text))));
    return true;
}

std::string NoteFileText(const TNoteEditor& note) {
    std::u16string text;
    const int n = note.Length();
    text.reserve(std::size_t(n));
    for (int pos = 0; pos < n; ++pos) {
        // A calculated picture is skipped together with the line end right after it: "x\n",
        // picture, "\ny" gives "x\ny".
        if (note.IsCalculatedPictureAt(pos)) {
            if (pos + 1 < n && note.CharAt(pos + 1) == u'\n')
                ++pos;
            continue;
        }
        text.push_back(note.CharAt(pos));
    }
    return Utf16ToUtf8(text);
}

bool WriteNoteText(const std::string& path, const std::string& text, std::string& error) {
    if (path == "-") {
        std::cout << text;
        std::cout.flush();
        if (!std::cout) {
            error = "standard output: write error";
            return false;
        }
        return true;
    }
    // Keep the permissions of a note that exists; a new one is readable by its owner only.
    mode_t mode = 0600;
    struct stat st {};
    // If stat fails (a new file), 0600 stays. The mask 07777 keeps the permission and special bits
    // but drops the file-type bits.
    if (::stat(path.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    std::string tmp = path + ".XXXXXX";
    // The temporary name has the same folder as path, so the rename stays within one file system.
    // mkstemp fills in the XXXXXX inside tmp, so tmp then holds the real name.
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = path + ": cannot create a temporary file: " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, mode);
    std::size_t done = 0;
    while (done < text.size()) {
        // write may write fewer bytes than asked, so the loop continues from done; EINTR only
        // retries.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = path + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += std::size_t(n);
    }
    // fsync comes before the rename, so the data is on disk before the name points to it. On any
    // failure the temporary file is removed and path is left as it was.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace zul::app
