#pragma once
// Shared helpers of the note-calculation tests: a note in, its calculated text out.

#include "calc/MemoryNote.h"
#include "calc/StrParser.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace zul::test {

struct NoteCase {
    const char* name;
    const char* note;
    const char* calculated;
};

inline void PrintTo(const NoteCase& c, std::ostream* os) {
    *os << c.name;
}

inline std::string CaseName(const ::testing::TestParamInfo<NoteCase>& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

// Calculates the note once with a fresh parser (FIX, 9 digits, no trimming).
inline std::string Calculated(const std::string& note) {
    TMemoryNote n(Utf8ToUtf16(note));
    TStrParser p(&n);
    p.Parse();
    return Utf16ToUtf8(n.PlainText());
}

} // namespace zul::test
