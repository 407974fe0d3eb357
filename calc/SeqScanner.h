#pragma once
// TSeqScanner: turns the plain text of a note into symbols, one symbol of lookahead.
//
// Invariants:
// - The source is read through an index; nothing is ever removed from its front.
// - NrOfChar is the 1-based index of ch in the source. Reading past the last character
//   counts once more (NrOfChar = length + 1 at the end), so the position of ch is also
//   right when the text ends just after a symbol ("1+2=" as the last characters).
// - Line counts the line feeds passed (in white space and comments) since Reset.
// - Every GetSym consumes at least one character or yields eof; eof repeats forever.
// - Names live in one growing buffer as a length unit followed by their characters and
//   are referred to by the position of the length unit. The keywords come first, sorted
//   in Diff order; the entry at idPos is the scratch entry of the last name read, which
//   KeepId commits.

#include "calc/SymbolType.h"

#include <array>
#include <complex>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zul {

class TSeqScanner {
public:
    // Codes the scanner records in ErrorCode (never reported by the note calculation).
    enum : int {
        kErrNumberText = 30,  // a number text that is neither integer nor real
        kErrOpenString = 31,  // a string constant ended by a line end
        kErrNameTooLong = 35, // a name longer than a length unit can hold
    };
    static constexpr int kMaxKeywords = 59;
    static constexpr int kMaxStringConst = 79; // characters kept of a string constant
    static constexpr int kMaxNameLength = 0xFFFF;

    // Everything a parser needs to scan a piece of text again and come back.
    struct TScanState {
        std::size_t pos = 0;
        char16_t ch = u' ';
        bool atEnd = false;
        int NrOfChar = 0;
        int Line = 0;
        int Colum = 1;
        SymbolType sym = NoSym;
        double reVal = 0;
        std::int32_t intVal = 0;
        bool IsComplex = false;
        std::complex<double> cNum;
        std::u16string sVal;
        std::u16string scratchName; // the uncommitted name at idPos, when sym is Ident
        std::uint64_t symbols = 0;  // SymbolCount at the save
    };

    TSeqScanner();

    SymbolType sym = NoSym;
    int idPos = 0;
    double reVal = 0;
    std::int32_t intVal = 0;
    bool bVal = false;
    std::u16string sVal;
    int ErrorCode = 0;
    std::string lastError;
    bool IsUpcase = true;
    bool Quite = false;
    int Line = 0;
    int Colum = 1;
    int NrOfChar = 0;
    std::string ErrorString;
    int ErrorPos = 0;
    char16_t ch = u' ';
    bool IsComplex = false;
    std::complex<double> cNum; // value of the last imaginary literal (real part 0)
    int id1 = 0;

    // The text to scan; the scanner keeps its own copy. Call after Reset.
    void SetSource(std::u16string text);
    const std::u16string& Source() const { return FSource; }

    void Reset();
    void GetSym();
    void GetCh();
    void Error(int code) { ErrorCode = code; }
    void Mark(int n, const std::string& msg);
    const std::vector<std::string>& Diagnostics() const { return FDiagnostics; }

    int Diff(int u, int v) const;
    void KeepId() { idPos = id1; }
    void AddToBuffer(std::u16string_view ident);
    std::u16string GetIdent(int id) const;
    std::u16string_view IdentView(int id) const;

    TScanState Save() const;
    void Restore(const TScanState& s);

    // True once the text is exhausted (ch then is 0).
    bool AtEnd() const { return FAtEnd; }
    // Number of symbols delivered since Reset: the statement loop's proof of progress.
    // Restore takes back the symbols read after its Save, so a look-ahead is no progress.
    std::uint64_t SymbolCount() const { return FSymbolCount; }
    // The symbol of the keyword stored at a table entry, for tests of the table.
    int KeywordCount() const { return lastKey; }
    std::u16string KeywordText(int entry) const { return GetIdent(KeyTab[entry].pos); }
    SymbolType KeywordSymbol(int entry) const { return KeyTab[entry].sym; }

private:
    struct TKeyEntry {
        SymbolType sym = NoSym;
        int pos = 0;
    };

    void EnterKeyword(SymbolType s, std::u16string_view word);
    void EnsureBuffer(std::size_t units);
    void ScanIdent();
    void ScanNumber();
    void ScanString();
    void SkipComment(char16_t opener);
    void SkipWhite();

    std::u16string FSource;
    std::size_t FPos = 0; // index of the next character to read
    bool FAtEnd = false;
    std::vector<char16_t> buf;
    std::array<TKeyEntry, kMaxKeywords> KeyTab{};
    int lastKey = 0;
    std::vector<std::string> FDiagnostics;
    std::uint64_t FSymbolCount = 0;
    std::string FNumText; // reused by ScanNumber, so reading a number allocates nothing
};

} // namespace zul
