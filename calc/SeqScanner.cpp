/*
 * Turns a note's text into symbols one at a time: GetSym skips white space and comments, then goes
 * by the current character to the number, string, name or punctuation reader, each of which leaves
 * ch on the first character after its symbol. Names are written into the shared buffer at idPos as
 * a length unit followed by their characters. ScanIdent then binary-searches the keyword table
 * that Reset builds by entering each keyword at its sorted place. Save and Restore carry the
 * reading position and the current symbol's values, so a parser can read ahead and come back.
 */
#include "calc/SeqScanner.h"

#include <charconv>
#include <cstdio>

namespace zul {

namespace {

// Only ASCII letters change: 'a' (0x61) minus 32 is 'A' (0x41); every other unit passes unchanged.
constexpr char16_t Fold(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

// Only upper case letters count, so callers fold first when IsUpcase is set; with IsUpcase off a
// lower case letter ends a name.
constexpr bool IsNameChar(char16_t c) {
    return c == u'$' || c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
}

// The object replacement character stands for an embedded picture in the editor's text;
// it is layout, not prose, so it scans as white space.
constexpr char16_t kObjectChar = 0xFFFC;

// Every unit up to the space counts as white, control characters and line ends included.
constexpr bool IsWhite(char16_t c) {
    return c <= u' ' || c == kObjectChar;
}

struct TKeyword {
    SymbolType sym;
    std::u16string_view word;
};

// Entered in this order; the table sorts itself.
constexpr TKeyword kKeywords[] = {
    {ConstDecl, u"CONST"},
    {VarDecl, u"VAR"},
    {ArraySym, u"ARRAY"},
    {BeginSym, u"BEGIN"},
    {StartSeq, u"StartSequence"},
    {EndSeq, u"EndSequence"},
    {NotSym, u"NOT"},
    {OrSym, u"OR"},
    {AndSym, u"AND"},
    {EndSym, u"end"},
    {ModSym, u"MOD"},
    {IfSym, u"IF"},
    {ThenSym, u"THEN"},
    {ElsIfSym, u"ELSIF"},
    {ElseSym, u"else"},
    {WhileSym, u"WHILE"},
    {DoSym, u"DO"},
    {ToSym, u"TO"},
    {RepSym, u"REPEAT"},
    {UntSym, u"UNTIL"},
    {ForSym, u"FOR"},
    {Times, u"TIMES"},
    {BoolSym, u"BOOLEAN"},
    {RealSym, u"REAL"},
    {IntSym, u"INTEGER"},
    {StrSym, u"STRING"},
    {CaseSym, u"CASE"},
    {OfSym, u"OF"},
    {TextType, u"TEXT"},
    {ParDecl, u"PARAMETER"},
    {ProcSym, u"PROCEDURE"},
    {PrgSym, u"PROGRAM"},
    {FuncSym, u"FUNCTION"},
};

} // namespace

// The name buffer starts at 8192 units; EnsureBuffer grows it when a name would not fit.
TSeqScanner::TSeqScanner() {
    buf.resize(8192);
    Reset();
}

void TSeqScanner::SetSource(std::u16string text) {
    FSource = std::move(text);
    FPos = 0;
    FAtEnd = false;
}

void TSeqScanner::Reset() {
    lastKey = 0;
    idPos = 0;
    id1 = 0;
    // Keywords are rewritten from buffer position 0. AddToBuffer folds them while IsUpcase is set,
    // so "end" and "else" are stored, and matched, as upper case.
    for (const TKeyword& k : kKeywords)
        EnterKeyword(k.sym, k.word);
    NrOfChar = 0;
    Error(0);
    Line = 0;
    Colum = 1;
    id1 = idPos;
    ch = u' ';
    sym = NoSym;
    FPos = 0;
    FAtEnd = false;
    FSymbolCount = 0;
}

void TSeqScanner::EnsureBuffer(std::size_t units) {
    // Growing to at least twice the size keeps repeated additions from reallocating each time.
    if (units > buf.size())
        buf.resize(std::max(units, buf.size() * 2));
}

void TSeqScanner::EnterKeyword(SymbolType s, std::u16string_view word) {
    // Keywords beyond kMaxKeywords are dropped without an error.
    if (lastKey >= kMaxKeywords)
        return;
    AddToBuffer(word);
    // Look at every entry, the last included: a new word that sorts before the last
    // entry must go before it, or the binary search can never find it.
    int at = 0;
    while (at < lastKey && Diff(KeyTab[at].pos, idPos) < 0)
        ++at;
    // Entries from the insertion point on move one place right to open the slot.
    for (int k = lastKey; k > at; --k)
        KeyTab[k] = KeyTab[k - 1];
    KeyTab[at] = {s, idPos};
    ++lastKey;
    // Committing the word moves idPos past it, so the next keyword or name does not overwrite it.
    idPos = id1;
}

// The length unit is compared first, so names sort by length and only then by characters: "OF"
// comes before "AND", and "DO" before "TO" because 'D' is less than 'T'. ScanIdent's search uses
// the same order.
int TSeqScanner::Diff(int u, int v) const {
    const int n = buf[u];
    for (int k = 0; k <= n; ++k) {
        const int d = int(buf[u + k]) - int(buf[v + k]);
        if (d != 0)
            return d;
    }
    return 0;
}

// The name is written at idPos but not committed; id1 marks its end so KeepId can commit it. A
// name that is too long records kErrNameTooLong and writes nothing.
void TSeqScanner::AddToBuffer(std::u16string_view ident) {
    id1 = idPos;
    if (ident.size() > std::size_t(kMaxNameLength)) {
        Error(kErrNameTooLong);
        return;
    }
    EnsureBuffer(std::size_t(idPos) + ident.size() + 1);
    buf[idPos] = char16_t(ident.size());
    for (std::size_t k = 0; k < ident.size(); ++k)
        buf[idPos + 1 + k] = IsUpcase ? Fold(ident[k]) : ident[k];
    id1 = idPos + int(ident.size()) + 1;
}

std::u16string_view TSeqScanner::IdentView(int id) const {
    // The view points into the buffer, so it is valid only until the buffer next grows.
    return std::u16string_view(buf.data() + id + 1, buf[id]);
}

std::u16string TSeqScanner::GetIdent(int id) const {
    return std::u16string(IdentView(id));
}

void TSeqScanner::Mark(int n, const std::string& msg) {
    // lastError is set even when Quite is on; only marks made without Quite reach ErrorString and
    // the diagnostics.
    lastError = msg;
    if (Quite)
        return;
    ErrorString = std::to_string(n) + " " + msg;
    FDiagnostics.push_back(ErrorString);
}

void TSeqScanner::GetCh() {
    // ErrorPos counts every call, including those past the end, while NrOfChar counts the end only
    // once.
    ++ErrorPos;
    if (FPos < FSource.size()) {
        ch = FSource[FPos++];
        ++Colum;
        ++NrOfChar;
    } else {
        if (!FAtEnd) {
            // The end counts as one more position, the one just past the last character.
            FAtEnd = true;
            ++NrOfChar;
        }
        ch = 0;
    }
}

void TSeqScanner::SkipWhite() {
    // The end test comes first because ch is 0 at the end, and 0 counts as white.
    while (!FAtEnd && IsWhite(ch)) {
        if (ch == u'\n') {
            ++Line;
            Colum = 1;
        }
        GetCh();
    }
}

void TSeqScanner::GetSym() {
    ++FSymbolCount;
    // The loop repeats only after a comment; every other case returns with a symbol.
    for (;;) {
        SkipWhite();
        if (FAtEnd) {
            sym = eof;
            ch = 0;
            return;
        }
        switch (ch) {
        case u'\'':
            ScanString();
            return;
        case u'(':
            // The character after "(" is read before choosing, so "(*" opens a comment, and a lone
            // "(" leaves ch on what follows it.
            GetCh();
            if (ch == u'*') {
                SkipComment(u'(');
                continue;
            }
            sym = LParen;
            return;
        case u')':
            sym = RParen;
            GetCh();
            return;
        case u'*':
            sym = MulSym;
            GetCh();
            return;
        case u'+':
            sym = Plus;
            GetCh();
            return;
        case u',':
            sym = Comma;
            GetCh();
            return;
        case u'-':
            sym = Minus;
            GetCh();
            return;
        case u'.':
            GetCh();
            if (ch == u'.') {
                sym = TwoPoint;
                GetCh();
            } else {
                sym = PointType;
            }
            return;
        case u'/':
            sym = DivSym;
            GetCh();
            return;
        case u':':
            GetCh();
            if (ch == u'=') {
                sym = Becomes;
                GetCh();
            } else {
                sym = DoublePoint;
            }
            return;
        case u';':
            sym = Semicolon;
            GetCh();
            return;
        case u'<':
            GetCh();
            if (ch == u'=') {
                sym = LEq;
                GetCh();
            } else if (ch == u'>') {
                sym = NEq;
                GetCh();
            } else {
                sym = Lss;
            }
            return;
        case u'=':
            sym = Eql;
            GetCh();
            return;
        case u'>':
            GetCh();
            if (ch == u'=') {
                sym = GEq;
                GetCh();
            } else {
                sym = Gtr;
            }
            return;
        case u'[':
            sym = LBrackets;
            GetCh();
            return;
        case u']':
            sym = RBrackets;
            GetCh();
            return;
        case u'{':
            SkipComment(u'{');
            continue;
        default:
            if (ch >= u'0' && ch <= u'9')
                ScanNumber();
            else
                ScanIdent(); // "$", "#", letters and any other character start a name
            return;
        }
    }
}

// Ident = any character { "$" | digit | "A".."Z" | "_" } (folded to upper case).
void TSeqScanner::ScanIdent() {
    // The first character is stored whatever it is, so any character that reaches here starts a
    // name; only the following ones must be name characters.
    int k = idPos + 1;
    bool tooLong = false;
    do {
        if (k - idPos > kMaxNameLength) {
            tooLong = true; // the rest of the name is read but not kept
        } else {
            EnsureBuffer(std::size_t(k) + 1);
            buf[k++] = IsUpcase ? Fold(ch) : ch;
        }
        GetCh();
    } while (!FAtEnd && IsNameChar(IsUpcase ? Fold(ch) : ch));
    if (tooLong)
        Error(kErrNameTooLong);
    // The stored length is the count of kept units, at most kMaxNameLength, even when more were
    // read.
    buf[idPos] = char16_t(k - idPos - 1);
    id1 = k;

    int lo = 0;
    int hi = lastKey - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int d = Diff(idPos, KeyTab[mid].pos);
        if (d == 0) {
            sym = KeyTab[mid].sym;
            return;
        }
        if (d < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    // A name that is no keyword stays as the uncommitted scratch entry at idPos.
    sym = Ident;
}

// Number = digit { digit } [ "." { digit } ] [ "E" [ "-" ] { digit } ] [ "I" ].
void TSeqScanner::ScanNumber() {
    FNumText.clear();
    IsComplex = false;
    bool pointSeen = false;
    bool expSeen = false;
    for (;;) {
        // A minus is part of the number only directly after its E: in "2E-3" it is, and in "2-3"
        // it ends the number.
        const bool minusAfterE = ch == u'-' && !FNumText.empty() && FNumText.back() == 'E';
        const bool permitted = (ch >= u'0' && ch <= u'9') || (ch == u'.' && !pointSeen) ||
                               (ch == u'E' && !expSeen) || minusAfterE;
        if (!permitted)
            break;
        FNumText.push_back(char(ch));
        if (ch == u'.')
            pointSeen = true;
        else if (ch == u'E')
            expSeen = true;
        GetCh();
        // Folding after each read lets "e" count as the exponent and "i" as the imaginary mark.
        ch = Fold(ch);
    }
    if (!FNumText.empty() && FNumText.back() == '.') {
        FNumText.pop_back();
        if (ch == u'.') {
            // "1..5": the number gives its point back, so that ".." is read as one symbol.
            // Only a point is given back: "3.)" must not read the ")" twice.
            --FPos;
            // For "1..5", ch is the second point and FPos has already passed it. Stepping back
            // makes the next GetCh read that point again, so GetSym sees two points in a row.
            --NrOfChar;
            --Colum;
        }
    }
    const char* first = FNumText.data();
    const char* last = first + FNumText.size();
    std::int32_t iv = 0;
    // Whole numbers that fit 32 bits become IntNum; "3000000000" or "1.5" fail here and are read
    // as reals.
    auto [ip, iec] = std::from_chars(first, last, iv);
    if (iec == std::errc() && ip == last) {
        intVal = iv;
        sym = IntNum;
        if (ch == u'I') {
            IsComplex = true;
            // "3I" gives cNum (0, 3), and intVal still holds 3.
            cNum = {0.0, double(iv)};
        }
    } else {
        double rv = 0;
        auto [rp, rec] = std::from_chars(first, last, rv);
        if (rec == std::errc::result_out_of_range) {
            // Too large or too small for a real: the conversion's own idea of the value.
            rv = std::strtod(FNumText.c_str(), nullptr);
        } else if (rec != std::errc() || rp != last) {
            Error(kErrNumberText); // "2E": the partial value stands
        }
        reVal = rv;
        sym = ReNum;
        if (ch == u'I') {
            IsComplex = true;
            cNum = {0.0, rv};
        }
    }
    if (IsComplex)
        sym = ComplexNum;
    if (ch == u'I')
        GetCh();
}

// StrConst = "'" { character } ( "'" | line end ). At most 79 characters are kept.
void TSeqScanner::ScanString() {
    sVal.clear();
    GetCh();
    // Only a quote or a carriage return ends the string; a lone line feed is kept as a character
    // of it.
    while (!FAtEnd && ch != u'\'' && ch != u'\r') {
        if (sVal.size() < std::size_t(kMaxStringConst))
            sVal.push_back(ch);
        GetCh();
    }
    if (ch == u'\r')
        Error(kErrOpenString);
    sym = StrConst;
    // At a carriage return this consumes it, so the string's error is reported on the same line.
    if (!FAtEnd)
        GetCh();
}

// Comment = "{" ... "}" | "(*" ... "*)". An unterminated comment ends with the text.
void TSeqScanner::SkipComment(char16_t opener) {
    // Comments do not nest: "{ { } }" ends at the first "}", leaving "}" as text. Line counts line
    // feeds inside a comment, but Colum is not reset.
    GetCh(); // past "{" or the "*" of "(*"
    for (;;) {
        if (FAtEnd)
            return;
        if (ch == u'\n')
            ++Line;
        if (opener == u'{') {
            if (ch == u'}') {
                GetCh();
                return;
            }
            GetCh();
        } else if (ch == u'*') {
            GetCh();
            if (ch == u')') {
                GetCh();
                return;
            }
            // The character after a "*" is passed over unexamined, so "**)" goes on.
            if (FAtEnd)
                return;
            if (ch == u'\n')
                ++Line;
            GetCh();
        } else {
            GetCh();
        }
    }
}

TSeqScanner::TScanState TSeqScanner::Save() const {
    TScanState s;
    s.pos = FPos;
    s.ch = ch;
    s.atEnd = FAtEnd;
    s.NrOfChar = NrOfChar;
    s.Line = Line;
    s.Colum = Colum;
    s.sym = sym;
    s.reVal = reVal;
    s.intVal = intVal;
    s.IsComplex = IsComplex;
    s.cNum = cNum;
    s.sVal = sVal;
    // The scratch name is copied because names read after the save overwrite the buffer entry at
    // idPos.
    if (sym == Ident)
        s.scratchName = GetIdent(idPos);
    s.symbols = FSymbolCount;
    return s;
}

void TSeqScanner::Restore(const TScanState& s) {
    FPos = s.pos;
    ch = s.ch;
    FAtEnd = s.atEnd;
    NrOfChar = s.NrOfChar;
    Line = s.Line;
    Colum = s.Colum;
    sym = s.sym;
    reVal = s.reVal;
    intVal = s.intVal;
    IsComplex = s.IsComplex;
    cNum = s.cNum;
    sVal = s.sVal;
    FSymbolCount = s.symbols;
    if (s.sym == Ident) {
        const bool fold = IsUpcase;
        // AddToBuffer writes at the current idPos; with folding off the saved text is stored
        // exactly as it was. ErrorCode, ErrorPos and the diagnostics are not part of the state and
        // keep what the look-ahead left.
        IsUpcase = false; // stored folded already
        AddToBuffer(s.scratchName);
        IsUpcase = fold;
    }
}

} // namespace zul
