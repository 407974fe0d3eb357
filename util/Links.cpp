#include "util/Links.h"

#include <algorithm>

namespace zul {

namespace {

constexpr char16_t kLineFeed = u'\n';

char16_t AsciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? c - u'A' + u'a' : c;
}

// 1-based position of sub in text at or after text position from; 0 if none.
std::ptrdiff_t Pos(std::u16string_view text, std::u16string_view sub, std::ptrdiff_t from) {
    if (from < 1 || from > static_cast<std::ptrdiff_t>(text.size()))
        return 0;
    std::size_t at = text.find(sub, static_cast<std::size_t>(from - 1));
    return at == std::u16string_view::npos ? 0 : static_cast<std::ptrdiff_t>(at) + 1;
}

std::u16string LowerAscii(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& c : lower)
        c = AsciiLower(c);
    return lower;
}

// CountLineFeeds over one text, answered from the positions of its line feeds.
class LineFeedIndex {
public:
    explicit LineFeedIndex(std::u16string_view text) : FLength(std::ssize(text)) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == kLineFeed)
                FLineFeeds.push_back(static_cast<std::ptrdiff_t>(i));
    }
    // Line feeds among text positions 1 .. min(n, length) - 1.
    std::ptrdiff_t Count(std::ptrdiff_t n) const {
        std::ptrdiff_t end = std::min(n, FLength) - 1; // 0-based indexes below end
        if (end <= 0)
            return 0;
        return std::lower_bound(FLineFeeds.begin(), FLineFeeds.end(), end) - FLineFeeds.begin();
    }
    std::ptrdiff_t Positions() const { return FLength - std::ssize(FLineFeeds); }

private:
    std::ptrdiff_t FLength;
    std::vector<std::ptrdiff_t> FLineFeeds;
};

// Collects ranges, clipped to the control positions of the text.
class RangeList {
public:
    explicit RangeList(std::ptrdiff_t positions) : FPositions(positions) {}
    void Add(std::ptrdiff_t start, std::ptrdiff_t length, LinkKind kind) {
        std::ptrdiff_t end = std::min(start + length, FPositions);
        start = std::max<std::ptrdiff_t>(start, 0);
        if (end > start)
            FRanges.push_back({start, end - start, kind});
    }
    std::vector<LinkRange> Take() { return std::move(FRanges); }

private:
    std::ptrdiff_t FPositions;
    std::vector<LinkRange> FRanges;
};

// 0-based text index of the character at control position pos (the text's length when
// pos is at or past the end): line feeds have no control position, so they are skipped.
std::ptrdiff_t TextIndexOf(std::u16string_view text, std::ptrdiff_t pos) {
    std::ptrdiff_t length = std::ssize(text);
    std::ptrdiff_t i = 0;
    for (std::ptrdiff_t counted = 0; i < length && counted < pos; ++i)
        if (text[static_cast<std::size_t>(i)] != kLineFeed)
            ++counted;
    while (i < length && text[static_cast<std::size_t>(i)] == kLineFeed)
        ++i;
    return i;
}

struct Bounds {
    std::ptrdiff_t before; // text position of the delimiter before the token, 0 if none
    std::ptrdiff_t after;  // text position of the delimiter after it, length + 1 if none
};

// The heart of ExtractToken, without its line-feed count (which would make the passes
// below quadratic in the length of a note).
Bounds TokenBounds(std::u16string_view text, std::ptrdiff_t start, std::u16string_view delimiters) {
    const std::ptrdiff_t length = std::ssize(text);
    auto at = [&](std::ptrdiff_t pos) { return text[static_cast<std::size_t>(pos - 1)]; };
    std::ptrdiff_t i = std::clamp<std::ptrdiff_t>(start, 0, length);
    while (i > 0 && !IsTokenDelimiter(at(i), delimiters))
        --i;
    std::ptrdiff_t j = i + 1;
    while (j <= length && !IsTokenDelimiter(at(j), delimiters))
        ++j;
    return {i, j};
}

std::u16string_view Between(std::u16string_view text, Bounds b) {
    return text.substr(static_cast<std::size_t>(b.before),
                       static_cast<std::size_t>(b.after - b.before - 1));
}

// Where each marker occurs, so that "the next marker of this kind from here" is a binary
// search: searching the rest of the note for an absent marker at every link would make
// the pass quadratic. No marker overlaps itself, so every occurrence is found.
class MarkerIndex {
public:
    MarkerIndex(std::u16string_view text, std::u16string_view marker) {
        for (std::size_t at = text.find(marker); at != std::u16string_view::npos;
             at = text.find(marker, at + 1))
            FPositions.push_back(static_cast<std::ptrdiff_t>(at) + 1);
    }
    // Like Pos(text, marker, from).
    std::ptrdiff_t From(std::ptrdiff_t from) const {
        auto it = std::lower_bound(FPositions.begin(), FPositions.end(), from);
        return it == FPositions.end() ? 0 : *it;
    }

private:
    std::vector<std::ptrdiff_t> FPositions;
};

// Web links: from a marker to the first blank or control character.
void WebLinkPass(std::u16string_view t, const LineFeedIndex& lf, RangeList& out) {
    const std::ptrdiff_t length = std::ssize(t);
    const MarkerIndex markers[] = {MarkerIndex(t, kWebLinkMarkers[0]),
                                   MarkerIndex(t, kWebLinkMarkers[1]),
                                   MarkerIndex(t, kWebLinkMarkers[2])};
    auto nextMarker = [&](std::ptrdiff_t from) -> std::ptrdiff_t {
        for (const MarkerIndex& marker : markers)
            if (std::ptrdiff_t p = marker.From(from); p > 0)
                return p;
        return 0;
    };
    std::ptrdiff_t stop = 1;
    std::ptrdiff_t p = nextMarker(1);
    while (p > 0) {
        p = nextMarker(stop);
        stop = p;
        if (p == 0)
            break;
        while (length > stop && t[static_cast<std::size_t>(stop - 1)] > u' ')
            ++stop;
        out.Add(p - lf.Count(stop) - 1, stop - p, LinkKind::lkWeb);
    }
}

// Mail addresses: the blank-delimited tokens around each "@".
void MailPass(std::u16string_view t, const LineFeedIndex& lf, RangeList& out) {
    const std::ptrdiff_t length = std::ssize(t);
    std::ptrdiff_t stop = 1;
    std::ptrdiff_t p = Pos(t, u"@", 1);
    while (p > 0 && length > p) {
        p = Pos(t, u"@", stop);
        std::ptrdiff_t lineFeeds = lf.Count(p);
        Bounds token = TokenBounds(t, p, u" ");
        p = token.before;
        stop = token.after;
        if (IsEMail(Between(t, token)))
            out.Add(p - lineFeeds, token.after - token.before - 1, LinkKind::lkMail);
    }
}

// Quoted paths: the stretches between double quotes that name an existing file or folder.
void PathPass(std::u16string_view t, std::u16string_view original, const LineFeedIndex& lf,
              const PathExistsFn& pathExists, RangeList& out) {
    const std::ptrdiff_t length = std::ssize(t);
    std::ptrdiff_t stop = 1;
    std::ptrdiff_t p = Pos(t, u"\"", 1);
    while (p > 0 && length > p) {
        p = Pos(t, u"\"", stop);
        std::ptrdiff_t lineFeeds = lf.Count(p);
        Bounds token = TokenBounds(t, p, u"\"");
        p = token.before;
        stop = token.after;
        // Tested as written: lower case is for finding the markers only.
        std::u16string_view path = Between(original, token);
        if (!path.empty() && pathExists(path))
            out.Add(p - lineFeeds - 1, stop - p + 2, LinkKind::lkPath);
    }
}

} // namespace

bool IsEMail(std::u16string_view text) {
    std::size_t at = text.find(u'@');
    return at != std::u16string_view::npos && text.find(u'.', at + 1) != std::u16string_view::npos;
}

bool IsURL(std::u16string_view text) {
    std::u16string lower = LowerAscii(text);
    return std::any_of(
        std::begin(kWebLinkMarkers), std::end(kWebLinkMarkers),
        [&](std::u16string_view marker) { return lower.find(marker) != std::u16string::npos; });
}

std::ptrdiff_t CountLineFeeds(std::u16string_view text, std::ptrdiff_t n) {
    std::ptrdiff_t end = std::min(n, std::ssize(text)) - 1;
    if (end <= 0)
        return 0;
    return std::count(text.begin(), text.begin() + end, kLineFeed);
}

bool IsTokenDelimiter(char16_t c, std::u16string_view delimiters) {
    return c < 32 || delimiters.find(c) != std::u16string_view::npos;
}

void ExtractToken(std::u16string_view text, std::ptrdiff_t& start, std::ptrdiff_t& stop,
                  std::u16string& token, std::u16string_view delimiters,
                  std::ptrdiff_t& lineFeeds) {
    token.clear();
    if (text.empty())
        return;
    Bounds bounds = TokenBounds(text, start, delimiters);
    lineFeeds = CountLineFeeds(text, start);
    token.assign(Between(text, bounds));
    start = bounds.before;
    stop = bounds.after;
}

TokenSpan TokenAtCaret(std::u16string_view text, std::ptrdiff_t selStart,
                       std::ptrdiff_t selLength) {
    TokenSpan span;
    // The text position of the character just before the caret.
    span.start = TextIndexOf(text, selStart);
    span.stop = span.start + selLength;
    ExtractToken(text, span.start, span.stop, span.token, u"\"", span.lineFeeds);
    return span;
}

std::vector<LinkRange> HighlightLinks(std::u16string_view text, const PathExistsFn& pathExists) {
    const std::u16string t = LowerAscii(text);
    const LineFeedIndex lf(t);
    RangeList out(lf.Positions());
    WebLinkPass(t, lf, out);
    MailPass(t, lf, out);
    if (pathExists)
        PathPass(t, text, lf, pathExists, out);
    return out.Take();
}

SelectionLink LinkAtSelection(std::u16string_view text, std::ptrdiff_t selStart,
                              std::ptrdiff_t selLength, const PathExistsFn& pathExists) {
    SelectionLink link;
    // The text position of the first selected character.
    std::ptrdiff_t start = TextIndexOf(text, selStart) + 1;
    std::ptrdiff_t stop = start + std::max<std::ptrdiff_t>(selLength, 0) - 1;
    std::ptrdiff_t lineFeeds = 0;
    std::u16string token;
    ExtractToken(text, start, stop, token, u"\"", lineFeeds);
    if (token.empty())
        return link;
    if (pathExists && pathExists(token))
        link.file = token;
    else if (IsURL(token))
        link.url = token;
    else if (IsEMail(token))
        link.mail = token;
    else
        return link;
    LinkKind kind = !link.file.empty()  ? LinkKind::lkPath
                    : !link.url.empty() ? LinkKind::lkWeb
                                        : LinkKind::lkMail;
    // From the token over the delimiter after it, as HighlightLinks treats quoted paths.
    RangeList ranges(LineFeedIndex(text).Positions());
    ranges.Add(start - lineFeeds, stop - start, kind);
    std::vector<LinkRange> r = ranges.Take();
    if (!r.empty())
        link.range = r.front();
    return link;
}

} // namespace zul
