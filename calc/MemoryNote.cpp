/*
 * Holds a note's text as a gap buffer of cells, each one UTF-16 unit plus a 16-bit format value;
 * cells before FGapStart sit at their own index and the rest sit past the gap. Edits move the gap
 * to their position and then fill it or widen it, so edits at one spot move no cells. Formats are
 * interned in FFormats through FFormatIndex with a one-entry cache, and a format value with
 * kPictureBit set indexes FPictures instead. A paragraph end is one LF, which only Text expands to
 * CRLF.
 */
#include "calc/MemoryNote.h"

#include "calc/Utf16.h"

#include <algorithm>
#include <stdexcept>

namespace zul {

namespace {

constexpr char16_t kParagraphEnd = u'\n';
// U+FFFC, the Unicode object replacement character, is the character of each picture cell.
constexpr char16_t kObjectChar = 0xFFFC;

// Formats that agree in these six fields share one index.
auto FormatKey(const TCharFormat& f) {
    return std::make_tuple(f.Name, f.Size, f.Color, f.Style, f.Charset, int(f.Underline));
}

} // namespace

TMemoryNote::TMemoryNote() {
    FormatIndex(DefaultFormat());
}

TMemoryNote::TMemoryNote(std::u16string_view text) : TMemoryNote() {
    SetPlainText(text);
}

std::uint16_t TMemoryNote::FormatIndex(const TCharFormat& f) {
    // Runs of one format in InsertText and SetUnderline hit this cache and skip the map; the empty
    // check stops the default FLastFormat from returning a stale index before anything is
    // interned.
    if (f == FLastFormat && !FFormats.empty())
        return FLastFormatIndex;
    const std::uint16_t index = InternFormat(f);
    FLastFormat = f;
    FLastFormatIndex = index;
    return index;
}

std::uint16_t TMemoryNote::InternFormat(const TCharFormat& f) {
    const auto key = FormatKey(f);
    if (auto it = FFormatIndex.find(key); it != FFormatIndex.end())
        return it->second;
    // Format indices stay below kPictureBit, so that bit alone tells a picture cell from a text
    // cell.
    if (FFormats.size() >= kPictureBit)
        throw std::length_error("too many character formats in one note");
    FFormats.push_back(f);
    const auto index = std::uint16_t(FFormats.size() - 1);
    FFormatIndex.emplace(key, index);
    return index;
}

void TMemoryNote::SetPlainText(std::u16string_view text) {
    FCells.clear();
    FGapStart = FGapEnd = 0;
    FPictures.clear();
    FSelStart = FSelLength = 0;
    // Room for the results a calculation adds, so that the first one moves nothing.
    OpenGap(text.size() + text.size() / 2 + 64);
    InsertText(0, text, DefaultFormat());
}

const TMemoryNote::TCell& TMemoryNote::CellAt(int pos) const {
    const std::size_t p = std::size_t(pos);
    // With the gap at [3, 8), position 3 is FCells[8]; there is no bounds check here, so callers
    // check pos.
    return p < FGapStart ? FCells[p] : FCells[p + (FGapEnd - FGapStart)];
}

TMemoryNote::TCell& TMemoryNote::CellAt(int pos) {
    const std::size_t p = std::size_t(pos);
    return p < FGapStart ? FCells[p] : FCells[p + (FGapEnd - FGapStart)];
}

void TMemoryNote::MoveGap(int pos) {
    const std::size_t p = std::size_t(pos);
    // Moving left shifts the cells between pos and the gap to the gap's far end: gap [5, 10) moved
    // to 2 sends cells 2..4 to 7..9 and leaves the gap at [2, 7).
    if (p < FGapStart) {
        const std::size_t n = FGapStart - p;
        std::move_backward(FCells.begin() + std::ptrdiff_t(p),
                           FCells.begin() + std::ptrdiff_t(FGapStart),
                           FCells.begin() + std::ptrdiff_t(FGapEnd));
        FGapStart -= n;
        FGapEnd -= n;
    } else if (p > FGapStart) {
        const std::size_t n = p - FGapStart;
        std::move(FCells.begin() + std::ptrdiff_t(FGapEnd),
                  FCells.begin() + std::ptrdiff_t(FGapEnd + n),
                  FCells.begin() + std::ptrdiff_t(FGapStart));
        FGapStart += n;
        FGapEnd += n;
    }
}

void TMemoryNote::OpenGap(std::size_t count) {
    if (FGapEnd - FGapStart >= count)
        return;
    const std::size_t tail = FCells.size() - FGapEnd;
    // Growth is at least half the buffer plus 64: with 100 cells, gap [40, 50) and count 20, the
    // buffer grows by 114, the 50-cell tail moves to 164..213, and the gap becomes [40, 164).
    const std::size_t grow = std::max(count, FCells.size() / 2 + 64);
    FCells.resize(FCells.size() + grow);
    std::move_backward(FCells.begin() + std::ptrdiff_t(FGapEnd),
                       FCells.begin() + std::ptrdiff_t(FGapEnd + tail), FCells.end());
    FGapEnd += grow;
}

std::u16string TMemoryNote::Text() const {
    std::u16string out;
    out.reserve(std::size_t(Length()) + std::size_t(Length()) / 16);
    ForEachCell([&](const TCell& c) {
        if (c.ch == kParagraphEnd)
            out += u"\r\n";
        else
            out.push_back(c.ch);
    });
    return out;
}

std::u16string TMemoryNote::PlainText() const {
    std::u16string out;
    out.reserve(std::size_t(Length()));
    ForEachCell([&](const TCell& c) { out.push_back(c.ch); });
    return out;
}

void TMemoryNote::AppendPlainTextUtf8(std::string& out) const {
    out.reserve(out.size() + std::size_t(Length()));
    // ASCII goes straight out; a high surrogate waits so it reaches Utf16ToUtf8 together with the
    // next unit, and one left over at the end is converted alone.
    char16_t high = 0; // a high surrogate waiting for its partner
    ForEachCell([&](const TCell& c) {
        const char16_t u = c.ch;
        if (u < 0x80 && high == 0) {
            out.push_back(char(u));
            return;
        }
        if (high != 0 || (u >= 0xD800 && u <= 0xDBFF)) {
            if (high == 0) {
                high = u;
                return;
            }
            const char16_t pair[2] = {high, u};
            high = 0;
            out += Utf16ToUtf8(std::u16string_view(pair, 2));
            return;
        }
        out += Utf16ToUtf8(std::u16string_view(&u, 1));
    });
    if (high != 0)
        out += Utf16ToUtf8(std::u16string_view(&high, 1));
}

void TMemoryNote::SetSelection(int start, int length) {
    const int n = Length();
    FSelStart = std::clamp(start, 0, n);
    // With 10 cells, start 8 and length 5 clamp to start 8, length 2.
    FSelLength = std::clamp(length, 0, n - FSelStart);
}

TCharFormat TMemoryNote::CharFormatAt(int pos) const {
    if (pos < 0 || pos >= Length())
        throw std::out_of_range("TMemoryNote::CharFormatAt");
    return FormatOf(CellAt(pos));
}

std::vector<TFormatRun> TMemoryNote::FormatRuns() const {
    std::vector<TFormatRun> runs;
    int pos = 0;
    int start = 0;
    std::uint16_t current = 0;
    const TCell* first = nullptr;
    // Adjacent cells with equal format values merge into one run; picture cells carry distinct
    // values with kPictureBit set, so neighbouring pictures never merge. An empty note gives no
    // runs.
    ForEachCell([&](const TCell& c) {
        if (first == nullptr) {
            first = &c;
            current = c.format;
        } else if (c.format != current) {
            runs.push_back({start, pos - start, FormatOf(TCell{0, current})});
            start = pos;
            current = c.format;
        }
        ++pos;
    });
    if (pos > start)
        runs.push_back({start, pos - start, FormatOf(TCell{0, current})});
    return runs;
}

int TMemoryNote::InsertText(int pos, std::u16string_view text, const TCharFormat& format) {
    if (pos < 0 || pos > Length())
        throw std::out_of_range("TMemoryNote::InsertText");
    if (text.empty())
        return 0;
    // The format is interned before the gap moves, so a too-many-formats exception leaves the text
    // unchanged.
    const std::uint16_t f = FormatIndex(format);
    MoveGap(pos);
    OpenGap(text.size());
    int inserted = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        char16_t c = text[k];
        // A CR LF pair and a lone CR each become one paragraph end, so the count can be below
        // text.size(): "a\r\nb" inserts 3.
        if (c == u'\r') {
            if (k + 1 < text.size() && text[k + 1] == u'\n')
                continue; // the LF of the pair makes the paragraph end
            c = kParagraphEnd;
        }
        FCells[FGapStart++] = TCell{c, f};
        ++inserted;
    }
    return inserted;
}

void TMemoryNote::DeleteRange(int pos, int count) {
    const int n = Length();
    if (pos < 0 || count < 0 || pos + count > n)
        throw std::out_of_range("TMemoryNote::DeleteRange");
    MoveGap(pos);
    // Deleting only widens the gap over the cells; pictures they referred to stay in FPictures.
    FGapEnd += std::size_t(count);
}

void TMemoryNote::SetUnderline(int pos, int count, TUnderlineKind kind) {
    if (pos < 0 || count < 0 || pos + count > Length())
        throw std::out_of_range("TMemoryNote::SetUnderline");
    for (int k = pos; k < pos + count; ++k) {
        TCell& c = CellAt(k);
        if (IsPicture(c))
            continue;
        TCharFormat f = FFormats[c.format];
        f.Underline = kind;
        c.format = FormatIndex(f);
    }
}

void TMemoryNote::InsertPicture(int pos, const TNotePicture& picture) {
    if (pos < 0 || pos > Length())
        throw std::out_of_range("TMemoryNote::InsertPicture");
    if (FPictures.size() >= kPictureBit)
        throw std::length_error("too many pictures in one note");
    // Pictures are only appended, so the indices held by existing cells stay valid.
    FPictures.push_back(picture);
    MoveGap(pos);
    OpenGap(1);
    FCells[FGapStart++] = TCell{kObjectChar, std::uint16_t(kPictureBit | (FPictures.size() - 1))};
}

bool TMemoryNote::IsObjectAt(int pos) const {
    return pos >= 0 && pos < Length() && IsPicture(CellAt(pos));
}

bool TMemoryNote::IsCalculatedPictureAt(int pos) const {
    const TNotePicture* p = PictureAt(pos);
    return p != nullptr && p->Calculated;
}

char16_t TMemoryNote::CharAt(int pos) const {
    if (pos < 0 || pos >= Length())
        throw std::out_of_range("TMemoryNote::CharAt");
    return CellAt(pos).ch;
}

const TNotePicture* TMemoryNote::PictureAt(int pos) const {
    if (!IsObjectAt(pos))
        return nullptr;
    return &FPictures[CellAt(pos).format & ~kPictureBit];
}

void TMemoryNote::EndUpdate() {
    // Extra EndUpdate calls are ignored, and only the call that closes the outermost update counts
    // a repaint.
    if (FUpdateDepth == 0)
        return;
    if (--FUpdateDepth == 0)
        ++FRepaints;
}

void TMemoryNote::SetSize(int width, int height) {
    FWidth = width;
    FHeight = height;
}

} // namespace zul
