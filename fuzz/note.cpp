// A whole note calculation on the in-memory note: text in, Parse, Clear Results, Parse
// again, Clear Results again. Nothing may crash, hang or read outside an array; the editor
// is left as it was; and Clear Results gives back the note exactly as written (a note typed
// as plain text holds no text in the result or error font).
#include "calc/MemoryNote.h"
#include "calc/StrParser.h"
#include "util/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// Notes beyond this size are slow only because they are large; a blow-up on a small note
// is what the fuzzer is here to find.
constexpr std::size_t kMaxNoteBytes = 64 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxNoteBytes)
        return 0;
    zul::TMemoryNote note(
        zul::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size)));
    note.SetSelection(note.Length() / 2, 0);
    note.SetScrollPos(7);
    const std::u16string original = note.PlainText();

    zul::TStrParser parser(&note);
    for (int round = 0; round < 2; ++round) {
        parser.Parse();
        Check(note.UpdateDepth() == 0);
        Check(note.ScrollPos() == 7);
        Check(note.SelStart() >= 0 && note.SelStart() <= note.Length());
        if (parser.Stopped())
            Check(!parser.StopMessage().empty() && parser.StopLine() >= 1 &&
                  parser.StopColumn() >= 1);
        parser.ClearResults();
        Check(note.UpdateDepth() == 0);
        Check(note.PlainText() == original);
    }
    return 0;
}
