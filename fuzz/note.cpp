// A whole note calculation on the in-memory note: text in, Parse, Clear Results, Parse
// again, Clear Results again. Nothing may crash, hang or read outside an array; the editor
// is left as it was; Clear Results gives back the note as written (a note typed as plain
// text holds no text in the result or error font) apart from the plots, which stay; and a
// second calculation from the same display settings writes what the first wrote, its
// plots replacing the old ones.
#include "calc/MemoryNote.h"
#include "calc/StrParser.h"
#include "util/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// Notes beyond this size are slow only because they are large; a blow-up on a small note
// is what the fuzzer is here to find.
constexpr std::size_t kMaxNoteBytes = 64 * 1024;

// The note without its calculated plots, each picture with the paragraph end inserted
// after it.
struct Plain {
    std::u16string text;
    bool hadPlots = false;
};

Plain WithoutPlots(const zul::TMemoryNote& note) {
    const std::u16string text = note.PlainText();
    Plain out;
    for (int i = 0; i < int(text.size()); ++i) {
        if (note.IsCalculatedPictureAt(i)) {
            out.hadPlots = true;
            if (i + 1 < int(text.size()) && text[std::size_t(i) + 1] == u'\n')
                ++i;
            continue;
        }
        out.text += text[std::size_t(i)];
    }
    return out;
}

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
    std::u16string calculated[2], cleared[2];
    for (int round = 0; round < 2; ++round) {
        // FIX, SCI and ENG stay in force for the next calculation of the same note, so the
        // second round starts from the settings the first one started from.
        parser.Engine().Mode = zul::hpFix;
        parser.Engine().FixLen = 9;
        parser.Engine().KillZeros = false;
        parser.Parse();
        calculated[round] = note.PlainText();
        Check(note.UpdateDepth() == 0);
        Check(note.ScrollPos() == 7);
        Check(note.SelStart() >= 0 && note.SelStart() <= note.Length());
        if (parser.Stopped())
            Check(!parser.StopMessage().empty() && parser.StopLine() >= 1 &&
                  parser.StopColumn() >= 1);
        parser.ClearResults();
        Check(note.UpdateDepth() == 0);
        cleared[round] = note.PlainText();
        // A plot call on the last line gave that line a paragraph end, which stays.
        const Plain plain = WithoutPlots(note);
        Check(plain.text == original || (plain.hadPlots && plain.text == original + u'\n'));
    }
    Check(calculated[1] == calculated[0]);
    Check(cleared[1] == cleared[0]);
    return 0;
}
