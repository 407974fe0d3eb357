#pragma once
// TMemoryNote: a note held in memory, for tests and for plain-text notes on the command
// line.
//
// Invariants:
// - The positions live in a gap buffer; an insertion or deletion moves the gap to its
//   place, so a calculation that inserts from the front to the back of a note costs time
//   in proportion to the note once, not once per insertion.
// - Formats are interned: each position stores the index of its format in FFormats.
// - A paragraph end is one position holding LF; a picture is one position holding U+FFFC
//   and the index of its picture. At most 32767 formats and 32768 pictures.

#include "calc/NoteEditor.h"

#include <map>
#include <tuple>

namespace zul {

class TMemoryNote final : public TNoteEditor {
public:
    TMemoryNote();
    explicit TMemoryNote(std::u16string_view text);

    // The default format of a note: "Tahoma", 8 pt, black.
    static TCharFormat DefaultFormat() { return TCharFormat{}; }

    // Replaces the whole note by unformatted text; CR LF, LF and a lone CR end paragraphs.
    void SetPlainText(std::u16string_view text);
    // The text with LF paragraph ends (pictures as U+FFFC), as plain-text files hold it.
    std::u16string PlainText() const;
    // The same as UTF-8, appended to out (no UTF-16 copy of a large note on the way).
    void AppendPlainTextUtf8(std::string& out) const;

    std::u16string Text() const override;
    int Length() const override { return int(FCells.size() - (FGapEnd - FGapStart)); }
    int SelStart() const override { return FSelStart; }
    int SelLength() const override { return FSelLength; }
    void SetSelection(int start, int length) override;
    TCharFormat CharFormatAt(int pos) const override;
    std::vector<TFormatRun> FormatRuns() const override;
    int InsertText(int pos, std::u16string_view text, const TCharFormat& format) override;
    void DeleteRange(int pos, int count) override;
    void SetUnderline(int pos, int count, TUnderlineKind kind) override;
    void InsertPicture(int pos, const TNotePicture& picture) override;
    bool IsObjectAt(int pos) const override;
    bool IsCalculatedPictureAt(int pos) const override;
    char16_t CharAt(int pos) const override;
    void BeginUpdate() override { ++FUpdateDepth; }
    void EndUpdate() override;
    int ScrollPos() const override { return FScrollPos; }
    void SetScrollPos(int pos) override { FScrollPos = pos; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }

    void SetSize(int width, int height);
    int UpdateDepth() const { return FUpdateDepth; }
    // Number of completed outermost BeginUpdate/EndUpdate pairs.
    int RepaintCount() const { return FRepaints; }
    // The picture at pos, or none.
    const TNotePicture* PictureAt(int pos) const;

private:
    // Four bytes a position. A picture's cell holds kPictureBit | its index in FPictures in
    // place of a format index; its format is the default format.
    struct TCell {
        char16_t ch;
        std::uint16_t format;
    };
    static constexpr std::uint16_t kPictureBit = 0x8000;
    static bool IsPicture(const TCell& c) { return (c.format & kPictureBit) != 0; }
    const TCharFormat& FormatOf(const TCell& c) const {
        return FFormats[IsPicture(c) ? 0 : c.format];
    }

    std::uint16_t FormatIndex(const TCharFormat& f);
    std::uint16_t InternFormat(const TCharFormat& f);
    const TCell& CellAt(int pos) const;
    TCell& CellAt(int pos);
    void MoveGap(int pos);
    // Calls f for every position in order: the part before the gap, then the part after.
    template <class F> void ForEachCell(F&& f) const {
        for (std::size_t k = 0; k < FGapStart; ++k)
            f(FCells[k]);
        for (std::size_t k = FGapEnd; k < FCells.size(); ++k)
            f(FCells[k]);
    }
    void OpenGap(std::size_t count);

    std::vector<TCell> FCells;
    std::size_t FGapStart = 0;
    std::size_t FGapEnd = 0;
    std::vector<TCharFormat> FFormats;
    std::map<std::tuple<std::string, int, std::uint32_t, std::uint8_t, std::uint8_t, int>,
             std::uint16_t>
        FFormatIndex;
    std::vector<TNotePicture> FPictures;
    TCharFormat FLastFormat;            // the format interned last, and its index: results
    std::uint16_t FLastFormatIndex = 0; // come one after another in one format
    int FSelStart = 0;
    int FSelLength = 0;
    int FScrollPos = 0;
    int FUpdateDepth = 0;
    int FRepaints = 0;
    int FWidth = 600;
    int FHeight = 400;
};

} // namespace zul
