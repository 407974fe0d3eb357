#pragma once
// TNoteEditor: what the calculation needs of a note's editor. The in-memory note
// (MemoryNote.h) implements it for tests and plain-text files; the rich-text editor
// implements it over its document.
//
// Position model: one position per character and one per paragraph end (an embedded
// picture is one character). Text() shows each paragraph end as CR LF, so a text of n
// paragraphs is n - 1 characters longer than the number of positions it spans.
// Colours are 0x00BBGGRR.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zul {

enum class TUnderlineKind : std::uint8_t { None, Single, Wave };

// Style bits of a character format.
enum TFontStyle : std::uint8_t {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

struct TCharFormat {
    std::string Name = "Tahoma";
    int Size = 8; // points
    std::uint32_t Color = 0x000000;
    std::uint8_t Style = 0;   // TFontStyle bits
    std::uint8_t Charset = 1; // the platform's "default" character set
    TUnderlineKind Underline = TUnderlineKind::None;

    bool operator==(const TCharFormat&) const = default;
};

// A run of positions that share one format, as ClearResults reads them.
struct TFormatRun {
    int Start = 0;
    int Length = 0;
    TCharFormat Format;
};

// A picture embedded in the note (a rendered plot). The editor implementation decides how
// Data is drawn; the calculation only inserts, finds and replaces pictures.
struct TNotePicture {
    int Width = 0;
    int Height = 0;
    std::string Kind; // what Data holds, for instance "plot" or "png"
    std::shared_ptr<const void> Data;
    // Made by a calculation (a plot): the next calculation may replace it. A picture the
    // user put into the note never carries this mark.
    bool Calculated = false;
};

class TNoteEditor {
public:
    virtual ~TNoteEditor() = default;

    // The whole text, paragraph ends as CR LF, a picture as U+FFFC.
    virtual std::u16string Text() const = 0;
    // Number of positions.
    virtual int Length() const = 0;

    virtual int SelStart() const = 0;
    virtual int SelLength() const = 0;
    virtual void SetSelection(int start, int length) = 0;

    // Format of the character at pos (0 <= pos < Length()).
    virtual TCharFormat CharFormatAt(int pos) const = 0;
    // Every position of the note in runs of equal format, in order.
    virtual std::vector<TFormatRun> FormatRuns() const = 0;

    // Inserts text at pos in the given format; CR LF (or a lone LF) in text is one
    // paragraph end. Returns the number of positions inserted.
    virtual int InsertText(int pos, std::u16string_view text, const TCharFormat& format) = 0;
    virtual void DeleteRange(int pos, int count) = 0;
    virtual void SetUnderline(int pos, int count, TUnderlineKind kind) = 0;

    virtual void InsertPicture(int pos, const TNotePicture& picture) = 0;
    // True when the position holds an embedded picture.
    virtual bool IsObjectAt(int pos) const = 0;
    // True when the position holds a picture that a calculation inserted (Calculated).
    virtual bool IsCalculatedPictureAt(int pos) const = 0;
    // The character at pos (0 <= pos < Length()): LF for a paragraph end, U+FFFC for a
    // picture.
    virtual char16_t CharAt(int pos) const = 0;

    // Nested; the editor repaints once the outermost EndUpdate ran.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;

    virtual int ScrollPos() const = 0;
    virtual void SetScrollPos(int pos) = 0;

    // Size of the editor's visible area in pixels (plots are sized from it).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

} // namespace zul
