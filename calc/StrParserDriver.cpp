// TStrParser: the calculation of a whole note, results and errors in the note, and
// Clear Results.
#include "calc/ParseError.h"
#include "calc/StrParser.h"
#include "numeric/ComplexVariant.h"
#include "util/Utf8.h"

#include <algorithm>

namespace zul {

namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Results and errors are recognised by colour, font name and size, as they always were.
bool LooksLike(const TCharFormat& f, const TCharFormat& font) {
    return f.Color == font.Color && f.Size == font.Size && SameNoCase(f.Name, font.Name);
}

// Puts the editor back as the user left it, however the calculation ends.
class TEditorStateGuard {
public:
    explicit TEditorStateGuard(TNoteEditor& e)
        : FEditor(e), FSelStart(e.SelStart()), FScroll(e.ScrollPos()) {
        FEditor.BeginUpdate();
    }
    ~TEditorStateGuard() {
        try {
            FEditor.SetScrollPos(FScroll);
            FEditor.SetSelection(FSelStart, 0);
        } catch (...) {
        }
        FEditor.EndUpdate();
    }
    TEditorStateGuard(const TEditorStateGuard&) = delete;
    TEditorStateGuard& operator=(const TEditorStateGuard&) = delete;

private:
    TNoteEditor& FEditor;
    int FSelStart;
    int FScroll;
};

constexpr std::string_view kCanceled = " Calculation Canceled!";

} // namespace

void TStrParser::Parse() {
    ObjList.Clear();
    FTarget = nullptr;
    prevObj = nullptr;
    FStopped = false;
    FStopMessage.clear();
    FStopLine = FStopColumn = 0;
    if (src == nullptr)
        return;
    TEditorStateGuard guard(*src);
    FScanner.Reset();
    CreateBuiltIns();
    FScanner.Quite = true;
    Ofs = 0;
    FPlotLine = -1;
    FPlotAt = FPlotGrowth = 0;
    FErrorCode = 0;
    FEngineMessage.clear();
    FRemovals = 0;
    FDepth = 0;
    FWork = 0;
    FPending = 0;
    prevSym = NoSym;
    FScanner.SetSource(std::u16string());
    try {
        ClearResults();
        // The scanner keeps the text as read (OriSource); the note grows behind it.
        FScanner.SetSource(src->Text());
        HP.FError.clear();
        FScanner.GetSym();
        RunStatements();
    } catch (const std::exception& e) {
        FEngineMessage = e.what();
        FErrorCode = errCalculation;
    } catch (...) {
        FEngineMessage = "Calculation failed";
        FErrorCode = errCalculation;
    }
    EndReport();
}

void TStrParser::RunStatements() {
    for (;;) {
        const SymbolType s = FScanner.sym;
        if (FErrorCode != 0 ||
            !(s == Eql || s == LParen || s == ReNum || s == IntNum || s == Ident))
            return;
        const std::uint64_t symbols = FScanner.SymbolCount();
        const int removals = FRemovals;
        ParseStatement();
        if (!HP.FError.empty())
            Error(errEngine); // takes the engine's message
        if (FScanner.ErrorCode == TSeqScanner::kErrNameTooLong)
            Error(errNameTooLong);
        while (FScanner.sym == NoSym)
            FScanner.GetSym();
        // A statement that neither read a symbol nor forgot a name would be met again
        // unchanged: step over its first symbol.
        if (FErrorCode == 0 && FScanner.SymbolCount() == symbols && FRemovals == removals)
            FScanner.GetSym();
    }
}

void TStrParser::EndReport() {
    std::string message;
    try {
        const int pos = CurrentPosition();
        if (FErrorCode != 0) {
            message = ErrorText(FErrorCode);
            if (message.empty())
                message = "Error " + std::to_string(FErrorCode);
            DisplayErrorText(pos, message);
        } else if (FScanner.sym != eof) {
            message = std::string(kCanceled);
            DisplayErrorText(pos, message);
        } else {
            return;
        }
    } catch (const std::exception& e) {
        if (message.empty())
            message = e.what();
    }
    FStopped = true;
    FStopMessage = message.substr(
        message.find_first_not_of(' ') == std::string::npos ? 0 : message.find_first_not_of(' '));
    // Line and column of the scanner's character in the text as read.
    const std::u16string& OriSource = FScanner.Source();
    const std::size_t at =
        std::min<std::size_t>(std::size_t(std::max(FScanner.NrOfChar - 1, 0)), OriSource.size());
    FStopLine = 1;
    std::size_t lineStart = 0;
    for (std::size_t k = 0; k < at; ++k) {
        if (OriSource[k] == u'\n') {
            ++FStopLine;
            lineStart = k + 1;
        }
    }
    FStopColumn = int(at - lineStart) + 1;
}

void TStrParser::SkipLine() {
    while (!FScanner.AtEnd() && FScanner.ch != u'\n')
        FScanner.GetCh();
}

// At "=": shows the value of the statement right after the "=".
void TStrParser::ShowResult() {
    if (prevSym == Ident) {
        TParseObj* q = ObjList.Contains(FTarget) ? FTarget : nullptr;
        if (q == nullptr || FTargetIsNew) {
            // "Price = 3 Euro": the "=" belongs to prose. Forget the word, skip the line.
            if (q != nullptr && !q->BuiltIn)
                RemoveObject(q);
            prevSym = NoSym;
            SkipLine();
            FScanner.GetSym();
            return;
        }
        if (FPending == 0 && HP.FError.empty()) {
            if (q->obClass == ocVector) {
                DisplayVectorOrMatrix(q->vecAr);
                FScanner.GetSym();
                return;
            }
            if (q->obClass == ocRange) {
                DisplayRange(q->Range());
                FScanner.GetSym();
                return;
            }
            if (q->obClass == ocMatrix) {
                if (Pushing(MatrixWork(q->m)))
                    HP.PushMatrix(q->m);
            } else if ((q->obClass == VarObject || q->obClass == RConst) && !q->cNum.IsEmpty()) {
                PushScalar(q->cNum);
            }
        }
    }
    ShowValue();
}

// Shows the value on the engine (or its error) after the "=", and skips a number typed
// after it on the same line (an old result written by hand).
void TStrParser::ShowValue() {
    const int p = CurrentPosition();
    const int line = FScanner.Line;
    FScanner.GetSym();
    if (!HP.FError.empty()) {
        const std::string error = HP.FError;
        HP.Reset();
        FPending = 0;
        DisplayErrorText(p, error);
    } else if (FPending > 0) {
        const THPTypeInfo tag = HP.TypeInfoEntry(0);
        std::string text(1, ' ');
        text += HP.Display();
        if (tag == tiDouble || tag == tiRange)
            PopScalar();
        else
            --FPending;
        DisplayResultText(p, text);
    } else {
        return; // nothing was calculated: a "=" of prose ("=== Notes ===")
    }
    if ((FScanner.sym == ReNum || FScanner.sym == IntNum) && FScanner.Line == line)
        FScanner.GetSym();
}

// " (1, 2, 3, 4, 5, " CR LF "6, 7)", written after the character that follows the "=".
void TStrParser::DisplayVectorOrMatrix(const TComplexArray& v) {
    if (!Charge(kShowCost * v.size()))
        return;
    std::string text = " (";
    for (std::size_t i = 0; i < v.size(); ++i) {
        HP.Push(v[i]);
        text += HP.Display();
        HP.Pop();
        text += ", ";
        if ((i + 1) % 5 == 0)
            text += "\r\n";
    }
    if (!v.empty())
        text.resize(text.rfind(','));
    text += ")";
    DisplayResultText(std::min(CurrentPosition() + 1, src->Length()), text);
}

void TStrParser::DisplayRange(const TRangeData& r) {
    TComplexArray values(std::size_t(r.Count));
    double x = r.rgStart;
    for (int i = 0; i < r.Count; ++i) {
        values[std::size_t(i)] = ComplexValue(x, 0);
        x += r.rgBy;
    }
    DisplayVectorOrMatrix(values);
}

void TStrParser::DisplayResultText(int pos, const std::string& text) {
    const int before = src->Length();
    if (FOnDisplayResult)
        FOnDisplayResult(*this, pos, pos, Utf8ToUtf16(text));
    Ofs += src->Length() - before;
}

void TStrParser::DisplayErrorText(int pos, const std::string& text) {
    const int before = src->Length();
    if (FOnDisplayError)
        FOnDisplayError(*this, pos, Utf8ToUtf16(text));
    Ofs += src->Length() - before;
}

void TStrParser::InsertResult(int StartPos, int EndPos, const std::u16string& AResult) {
    const int selStart = src->SelStart();
    const int selLength = src->SelLength();
    const int at = std::clamp(StartPos, 0, src->Length());
    if (EndPos > StartPos)
        src->DeleteRange(at, std::min(EndPos - StartPos + 1, src->Length() - at));
    src->InsertText(at, AResult, FResultFont);
    src->SetSelection(selStart, selLength);
}

void TStrParser::InsertError(int APos, const std::u16string& AnError) {
    const int selStart = src->SelStart();
    const int selLength = src->SelLength();
    const int at = std::clamp(APos, 0, src->Length());
    const int n = src->InsertText(at, AnError, FErrorFont);
    src->SetUnderline(at, n, TUnderlineKind::Wave);
    src->SetSelection(selStart, selLength);
}

// Removes, in one pass over the note's format runs, every character in the result font
// (except text that also carries a single underline: links are blue and underlined,
// results never are) and every character in the error font.
void TStrParser::ClearResults() {
    if (src == nullptr)
        return;
    TEditorStateGuard guard(*src);
    const std::vector<TFormatRun> runs = src->FormatRuns();
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        const TCharFormat& f = it->Format;
        const bool underlined =
            f.Underline == TUnderlineKind::Single ||
            ((f.Style & fsUnderline) != 0 && f.Underline != TUnderlineKind::Wave);
        const bool result = LooksLike(f, FResultFont) && !underlined;
        if (result || LooksLike(f, FErrorFont))
            src->DeleteRange(it->Start, it->Length);
    }
}

} // namespace zul
