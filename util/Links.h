#pragma once
// Finding web links, mail addresses and quoted paths in a note's text.
//
// The functions work on the editor's plain text as UTF-16 code units (what QString holds
// and what QTextDocument counts positions in), with CR LF at every paragraph end. Two
// kinds of position occur:
// - text positions: 1-based indexes into that text, 0 meaning "before the first";
// - control positions: 0-based editor positions, one per character and one per
//   paragraph end, so the CR LF pair counts once. Every LF is taken as the second half
//   of such a pair and has no position of its own.
// Nothing here touches an editor: HighlightLinks returns the ranges to format and the
// editor applies the link format (blue, underlined, not bold, italic or struck out).
//
// HighlightLinks keeps the habits notes have always been highlighted with:
// - a web link runs from its marker to the first blank or control character; one that
//   ends the text loses its last character;
// - markers are searched in the order "http:/", "https:/", "www." from the end of the
//   previous link, so a link of a later marker that stands before one of an earlier
//   marker stays plain;
// - the mail pass stops after a token with "@" that starts the text;
// - a quoted path is formatted from its opening quote over its closing quote and one
//   character more, and after it the stretch up to the next quote is tested as a path too;
// - formatting is only ever added; text that stops being a link keeps its format.
//
// Decisions of our own:
// - The path test gets the token exactly as written, not lower-cased: file names differ
//   by case here. Empty tokens are never tested. Which tokens count as paths (absolute
//   ones only, or also relative ones) is the caller's decision.
// - Ranges are clipped to the text's control positions; a range that would start before
//   the text or lie past its end is shortened or dropped instead of handed on.
// - ExtractToken clamps a start outside 0..length into it rather than reading outside.
// - TokenAtCaret and LinkAtSelection map control positions to text positions exactly,
//   counting the line feeds before the caret, so they find the right token on every line.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zul {

// Web-link markers in order of precedence.
inline constexpr std::u16string_view kWebLinkMarkers[] = {u"http:/", u"https:/", u"www."};

// True when text is not empty, holds "@", and a "." follows the first "@".
bool IsEMail(std::u16string_view text);

// True when one of the web-link markers occurs in text, ASCII letters compared
// case-insensitively.
bool IsURL(std::u16string_view text);

// The number of LF characters among the text positions 1 .. min(n, length) - 1.
std::ptrdiff_t CountLineFeeds(std::u16string_view text, std::ptrdiff_t n);

// True when c is a control character (code below 32) or one of delimiters.
bool IsTokenDelimiter(char16_t c, std::u16string_view delimiters);

// The token around text position start, delimited by IsTokenDelimiter(delimiters). On
// return start is the position of the delimiter before the token (0 if none), stop that
// of the delimiter after it (length + 1 if none), token the text between them, and
// lineFeeds the line feeds before the start passed in. An empty text leaves start, stop
// and lineFeeds as they were and makes token empty.
void ExtractToken(std::u16string_view text, std::ptrdiff_t& start, std::ptrdiff_t& stop,
                  std::u16string& token, std::u16string_view delimiters, std::ptrdiff_t& lineFeeds);

struct TokenSpan {
    std::u16string token;
    std::ptrdiff_t start = 0;     // text position of the delimiter before the token
    std::ptrdiff_t stop = 0;      // text position of the delimiter after it
    std::ptrdiff_t lineFeeds = 0; // line feeds before the token
};

// The token around a selection: the stretch between the nearest double quotes or control
// characters on either side of the character just before the selection. Blanks do not
// delimit, so a double-clicked word inside a quoted path yields the whole path.
TokenSpan TokenAtCaret(std::u16string_view text, std::ptrdiff_t selStart, std::ptrdiff_t selLength);

enum class LinkKind {
    lkWeb,  // a web link
    lkMail, // a mail address
    lkPath, // a quoted path of an existing file or folder
};

// A range of control positions to format as a link.
struct LinkRange {
    std::ptrdiff_t start = 0;
    std::ptrdiff_t length = 0;
    LinkKind kind = LinkKind::lkWeb;
    bool operator==(const LinkRange&) const = default;
};

// Whether a file or folder of that name exists.
using PathExistsFn = std::function<bool(std::u16string_view path)>;

// The ranges to format, pass by pass: web links, mail addresses, quoted paths. An empty
// pathExists leaves out the path pass (as the About box does).
std::vector<LinkRange> HighlightLinks(std::u16string_view text, const PathExistsFn& pathExists);

struct SelectionLink {
    std::u16string url;             // a web link at the selection, else empty
    std::u16string mail;            // a mail address at the selection, else empty
    std::u16string file;            // an existing path at the selection, else empty
    std::optional<LinkRange> range; // what to format; none when nothing was found
};

// The link around the first selected character, delimited by double quotes and control
// characters: a path when pathExists says so, else a web link, else a mail address. The
// range runs from the token over the delimiter after it, as quoted paths are formatted.
SelectionLink LinkAtSelection(std::u16string_view text, std::ptrdiff_t selStart,
                              std::ptrdiff_t selLength, const PathExistsFn& pathExists);

} // namespace zul
