// The scanner alone over arbitrary text: every GetSym takes at least one character or
// yields eof, eof repeats, positions stay inside the text, and scanning a piece again from
// a saved state gives the same symbols.
#include "calc/SeqScanner.h"
#include "util/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

struct TSeen {
    zul::SymbolType sym;
    int NrOfChar;
    bool operator==(const TSeen&) const = default;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text =
        zul::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
    zul::TSeqScanner s;
    s.Reset();
    s.SetSource(text);
    const int length = int(text.size());

    std::vector<TSeen> seen;
    zul::TSeqScanner::TScanState middle;
    std::size_t middleAt = 0;
    for (;;) {
        const int before = s.NrOfChar;
        const bool wasAtEnd = s.AtEnd();
        s.GetSym();
        if (s.sym == zul::eof)
            break;
        Check(!wasAtEnd);
        Check(s.sym != zul::NoSym);
        Check(s.NrOfChar > before); // progress
        Check(s.NrOfChar <= length + 1);
        seen.push_back({s.sym, s.NrOfChar});
        if (seen.size() == 3) {
            middle = s.Save();
            middleAt = seen.size();
        }
        // Keep some names, as the parser does for new objects: the buffer must grow.
        if (s.sym == zul::Ident && seen.size() % 2 == 0)
            s.KeepId();
    }
    Check(s.AtEnd());
    Check(s.NrOfChar <= length + 1);
    Check(seen.size() <= text.size());
    for (int k = 0; k < 3; ++k) {
        s.GetSym();
        Check(s.sym == zul::eof);
    }

    // Scanning again from the saved state meets the same symbols at the same positions.
    if (middleAt != 0) {
        s.Restore(middle);
        for (std::size_t k = middleAt; k < seen.size(); ++k) {
            s.GetSym();
            Check(seen[k] == TSeen{s.sym, s.NrOfChar});
        }
        s.GetSym();
        Check(s.sym == zul::eof);
    }
    return 0;
}
