#pragma once
// TStrParser: calculates a note. It reads the note's text through its editor, interprets
// statements and expressions as it reads them (no syntax tree: a vector definition scans
// its right-hand side once per element), and writes every result after its "=" and the
// first error where scanning stopped.
//
// Invariants and decisions:
// - Every pass of the statement loop consumes a symbol, removes a name, or ends the
//   calculation: no note makes Parse loop.
// - Parse restores the editor's selection, scroll position and update suspension on every
//   path; no exception of the engine or the editor leaves it (the message is written into
//   the note instead, and the calculation stops).
// - The parser knows the kind (scalar, vector, matrix) of every value it leaves on the
//   engine and refuses operations the engine has no meaning for, so the note shows an
//   error, not a stale value. It also counts the operands waiting on the engine's
//   four-level stacks and refuses an expression that would push one off the bottom.
// - Nesting is bounded (kMaxNesting), ranges and lists by kMaxRangeCount / kMaxListCount,
//   and the values one calculation handles by kMaxWork: a scalar pushed costs 1, a vector
//   its length, a matrix its elements times its smaller side (products and inverses are
//   cubic), a value shown kShowCost.
// - Name lookup goes through the object list's index: time does not grow with the number
//   of names.
//
// How notes read (where the language left a choice):
// - A statement that begins with a number or "(" starts afresh ("Result: 2+3 =" shows 5),
//   and a word at the end of a line of prose ends its statement, so a formula on the next
//   line is calculated ("The result is" / "1+2=").
// - A statement's target is the object of its own first name. "x y" forgets x, but prose
//   never forgets a built-in name, so "sin x" or a FIX(...) line costs no name.
// - "x := 2+3 =" stores 5 and shows it; assignments store by kind (scalar, vector,
//   matrix) and may redefine a range, whether the name is new or known.
// - "=" with nothing calculated before it ("=== Notes ===") shows nothing; "t =" for a
//   range shows its values like a vector; "v[0] =" shows the element.
// - A name followed directly by "[" defines a vector only as name "[" range "]" ":=";
//   otherwise a known vector or matrix is indexed, and a new name is an error.
// - sum(lo, hi, expression) belongs to vector definitions; in an expression it is an
//   error. Procedure arguments are single literals (or constants); anything else is an
//   error, and the argument stack ends every call as it began.
// - A plot call's arguments are read and nothing is drawn yet.

#include "calc/GridParser.h"
#include "calc/NoteEditor.h"
#include "calc/ParseObj.h"

#include <functional>
#include <string>

namespace zul {

class TStrParser;

using TOnDisplayResult = std::function<void(TStrParser& AScanner, int StartPos, int EndPos,
                                            const std::u16string& AResult)>;
using TOnDisplayError =
    std::function<void(TStrParser& AParser, int APos, const std::u16string& AnError)>;

class TStrParser : public TGridParser {
public:
    explicit TStrParser(TNoteEditor* ASource);

    // Calculates the whole note.
    void Parse();
    // Removes every result and error from the note.
    void ClearResults();

    TCharFormat& ResultFont() { return FResultFont; }
    TCharFormat& ErrorFont() { return FErrorFont; }
    void SetOnDisplayResult(TOnDisplayResult f) { FOnDisplayResult = std::move(f); }
    void SetOnDisplayError(TOnDisplayError f) { FOnDisplayError = std::move(f); }

    // How the last Parse ended: false when it ran to the end of the note; otherwise the
    // message written and where scanning stopped (line and column count from 1, in the
    // text as read; the column counts characters).
    bool Stopped() const { return FStopped; }
    const std::string& StopMessage() const { return FStopMessage; }
    int StopLine() const { return FStopLine; }
    int StopColumn() const { return FStopColumn; }

    // The symbol table of the last calculation, for tests and plots.
    const TObjectList& Objects() const { return ObjList; }
    const TParseObj* FindName(std::u16string_view name) const;
    TDataStack& DataStack() { return FDataStack; }

    // The editor position of the scanner's current character.
    int CurrentPosition() const {
        return FScanner.NrOfChar - 1 - FScanner.Line + Ofs + PlotShift();
    }

private:
    // Work of showing one value: formatting and inserting it costs far more than an addition.
    static constexpr std::uint64_t kShowCost = 8;
    static std::uint64_t MatrixWork(const TComplexMatrix& m);
    std::uint64_t ProductWork() const;

    // What an expression left on the engine.
    enum class TKind : std::uint8_t { None, Scalar, Vector, Matrix };

    // Objects and built-ins (StrParser.cpp).
    TParseObj* FindObject(int from, int pos) const;
    TParseObj* EnterObject(int from, const TParseObj* ATemplate);
    void CreateBuiltIns();
    void CreateDoubleConst(std::u16string_view IdentStr, double re);
    void CreateBoolConst(std::u16string_view IdentStr, bool b);
    void CreateHPOp(std::u16string_view IdentStr, THPOperation AHPOp);
    void CreateClassOp(std::u16string_view IdentStr, ObjectClass AClassOp);
    void CreateProcOp(std::u16string_view IdentStr, std::string_view ParamStr, TOnFuncCall AnExec);
    void EnterBuiltIn(std::u16string_view IdentStr, ObjectClass AClass, TObjData AData,
                      const Variant& AValue = Variant());
    void RemoveObject(TParseObj* obj);
    void FixProc(TDataStack& s, THPMode mode);
    void HexProc(TDataStack& s);

    // Expressions (StrParserExpr.cpp).
    TKind Expression(TParseObj* ctx);
    TKind SimpleExpression(TParseObj* ctx);
    TKind Term(TParseObj* ctx);
    TKind Factor(TParseObj* ctx);
    TKind ParenFactor(TParseObj* ctx);
    TKind IdentFactor();
    TKind FunctionCall(const TParseObj& obj);
    TKind VectorElement(const TParseObj& obj);
    TKind MatrixElement(const TParseObj& obj);
    bool ListLiteral(TParseObj& obj);
    void StoreListLiteral(TParseObj& obj, ObjectClass kind, const TComplexArray& v,
                          const TComplexMatrix& m);
    bool ParseList(TComplexArray& v);
    void ParseExecProc(const TParseObj& vObj);
    bool ProcArgument(char letter);
    void PlotCall();
    bool IndexOf(std::size_t size, std::size_t& index);
    TKind Binary(THPOperation op, TKind left, TKind right);
    TKind Unary(THPOperation op, TKind arg);
    bool Pushing(std::uint64_t work = 1);
    bool Charge(std::uint64_t work);
    void PushScalar(const Variant& v);
    Variant PopScalar();

    // Statements (StrParserStmt.cpp).
    void ParseStatement();
    void Assignment(TParseObj* p);
    void StoreValue(TParseObj& p, TKind kind, bool show);
    void RangeDefinition(TParseObj& p, TKind first);
    bool VectorDefinitionAhead();
    void VectorDefinition(TParseObj& p);
    bool CumulativeSum(TParseObj& p, TRangeData& r);
    void DefineElements(TParseObj& p, TRangeData& r, const TSeqScanner::TScanState& start);
    TKind SumCall();
    bool RangeCount(long double first, long double last, long double by, int& count);

    // The driver (StrParserDriver.cpp).
    void RunStatements();
    void ShowResult();
    void ShowValue();
    void DisplayVectorOrMatrix(const TComplexArray& v);
    void DisplayRange(const TRangeData& r);
    void DisplayResultText(int pos, const std::string& text);
    void DisplayErrorText(int pos, const std::string& text);
    void InsertResult(int StartPos, int EndPos, const std::u16string& AResult);
    void InsertError(int APos, const std::u16string& AnError);
    void EndReport();
    void SkipLine();
    void Error(int code);

    TNoteEditor* src = nullptr;
    TObjectList ObjList;
    TOnDisplayResult FOnDisplayResult;
    int Ofs = 0;
    // Plot pictures go to the start of the line after their call, so the rest of the call's
    // line keeps its positions: the pictures' positions count only once the scanner has left
    // that line (or reached the end of the note).
    int FPlotLine = -1;  // the scanner line of the latest plot call; -1: none yet
    int FPlotAt = 0;     // where that line's next picture goes, less Ofs
    int FPlotGrowth = 0; // positions that line's pictures added, not yet in Ofs
    int PlotShift() const {
        return FPlotGrowth != 0 && (FScanner.Line > FPlotLine || FScanner.sym == eof)
                   ? FPlotGrowth
                   : 0;
    }
    TCharFormat FResultFont;
    TOnDisplayError FOnDisplayError;
    TCharFormat FErrorFont;
    int prevId = 0;
    SymbolType prevSym = NoSym;
    TParseObj* prevObj = nullptr;
    TDataStack FDataStack{16384};

    // The statement's own object (entered or found for its first name) and whether this
    // statement entered it: "=" after a new name is prose, after a known one a value.
    TParseObj* FTarget = nullptr;
    bool FTargetIsNew = false;
    bool FListStored = false; // a list literal went straight into the target
    int FRemovals = 0;        // names removed in this calculation
    int FPending = 0;         // operands this statement left on the engine
    int FDepth = 0;           // nesting of factors
    std::uint64_t FWork = 0;  // values handled in this calculation (Charge)
    bool FStopped = false;
    std::string FStopMessage;
    int FStopLine = 0;
    int FStopColumn = 0;
};

} // namespace zul
