// TStrParser: expressions, factors, list literals, indexing and procedure calls.
#include "calc/ParseError.h"
#include "calc/PlotCall.h"
#include "calc/StrParser.h"
#include "numeric/ComplexVariant.h"
#include "util/Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zul {

namespace {

// Keeps the nesting count right on every way out of a factor.
class TDepthGuard {
public:
    explicit TDepthGuard(int& depth) : FDepth(depth) { ++FDepth; }
    ~TDepthGuard() { --FDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;

private:
    int& FDepth;
};

THPOperation RelationOp(SymbolType s) {
    switch (s) {
    case NEq:
        return hpNEq;
    case Gtr:
        return hpGtr;
    case GEq:
        return hpGEq;
    case LEq:
        return hpLEq;
    default:
        return hpLss;
    }
}

} // namespace

// The engine's stacks are four deep: a fifth waiting operand would push the first one off
// the bottom and the result would silently be wrong.
bool TStrParser::Pushing(std::uint64_t work) {
    if (FPending >= THPCalc::kDepth) {
        Error(errStackDepth);
        return false;
    }
    if (!Charge(work))
        return false;
    ++FPending;
    return true;
}

std::uint64_t TStrParser::MatrixWork(const TComplexMatrix& m) {
    std::uint64_t elements = 0;
    for (const TComplexArray& row : m)
        elements += row.size();
    return elements * std::max<std::uint64_t>(1, std::min<std::uint64_t>(m.Rows(), m.Cols()));
}

// A column times a row builds a matrix far larger than both operands, so a product is
// charged for what it computes (rows x columns x inner size), before it is computed.
std::uint64_t TStrParser::ProductWork() const {
    const TComplexMatrix& left = HP.MatrixEntry(1);
    const TComplexMatrix& right = HP.MatrixEntry(0);
    if (left.Cols() != right.Rows())
        return 0; // the engine refuses it without computing anything
    return std::uint64_t(left.Rows()) * right.Cols() * std::max<std::uint64_t>(1, left.Cols());
}

// Counts the values the calculation handles; a note that would handle more than kMaxWork
// stops with an error instead of keeping the program busy for hours.
bool TStrParser::Charge(std::uint64_t work) {
    FWork += work;
    if (FWork <= kMaxWork)
        return true;
    Error(errTooMuchWork);
    return false;
}

void TStrParser::PushScalar(const Variant& v) {
    if (Pushing())
        HP.Push(v);
}

// After an engine error the failed operation left nothing on the stack: what lies there is
// an older value, perhaps from the last calculation, and must not steer this one.
Variant TStrParser::PopScalar() {
    if (FPending > 0)
        --FPending;
    if (!HP.FError.empty())
        return ComplexValue(std::numeric_limits<double>::quiet_NaN(), 0);
    return HP.Pop();
}

// Applies a binary operation to the two operands on the engine, if it has a meaning for
// their kinds. After an engine error the rest of the expression is read but not executed,
// so that the error, not a later result, is what the note shows.
TStrParser::TKind TStrParser::Binary(THPOperation op, TKind left, TKind right) {
    if (FErrorCode != 0)
        return TKind::None;
    if (!HP.FError.empty()) {
        --FPending;
        return TKind::Scalar;
    }
    TKind result = TKind::None;
    if (left == TKind::Scalar && right == TKind::Scalar)
        result = TKind::Scalar;
    else if (op == hpMul && left == TKind::Matrix && right == TKind::Matrix)
        result = TKind::Matrix;
    else if (op == hpMul && left == TKind::Matrix && right == TKind::Vector)
        result = TKind::Vector;
    if (result == TKind::None) {
        Error(errOperandType);
        return TKind::None;
    }
    if (left == TKind::Matrix && right == TKind::Matrix && !Charge(ProductWork()))
        return TKind::None;
    HP.ExecOp(op);
    --FPending;
    if (!HP.FError.empty()) {
        // The operation removed its operands and pushed nothing.
        --FPending;
        return TKind::Scalar;
    }
    return result;
}

TStrParser::TKind TStrParser::Unary(THPOperation op, TKind arg) {
    if (FErrorCode != 0)
        return TKind::None;
    if (!HP.FError.empty())
        return TKind::Scalar;
    TKind result = TKind::Scalar;
    switch (op) {
    case hpSum:
    case hpLen:
        if (arg != TKind::Vector) {
            Error(errOperandType);
            return TKind::None;
        }
        break;
    case hpInv:
        if (arg == TKind::Matrix) {
            const TComplexMatrix& m = HP.MatrixEntry(0);
            if (m.Rows() == 0 || m.Rows() != m.Cols()) {
                Error(errNotSquare);
                return TKind::None;
            }
            result = TKind::Matrix;
        } else if (arg != TKind::Scalar) {
            Error(errOperandType);
            return TKind::None;
        }
        break;
    default:
        if (arg != TKind::Scalar) {
            Error(errOperandType);
            return TKind::None;
        }
        break;
    }
    HP.ExecOp(op);
    if (!HP.FError.empty()) {
        --FPending;
        return TKind::Scalar;
    }
    return result;
}

// Expression = SimpleExpression [ ( "<>" | ">" | ">=" | "<=" | "<" ) SimpleExpression ].
TStrParser::TKind TStrParser::Expression(TParseObj* ctx) {
    TKind k = SimpleExpression(ctx);
    if (FErrorCode != 0 || !IsRelation(FScanner.sym))
        return k;
    const THPOperation op = RelationOp(FScanner.sym);
    FScanner.GetSym();
    const TKind right = SimpleExpression(ctx);
    if (FErrorCode != 0)
        return TKind::None;
    return Binary(op, k, right);
}

// SimpleExpression = [ "+" | "-" ] Term { ( "+" | "-" | OR ) Term }.
TStrParser::TKind TStrParser::SimpleExpression(TParseObj* ctx) {
    const SymbolType sign = FScanner.sym;
    if (sign == Plus || sign == Minus)
        FScanner.GetSym();
    TKind k = Term(ctx);
    if (FErrorCode != 0)
        return TKind::None;
    if (sign == Minus)
        k = Unary(hpCHS, k);
    while (FErrorCode == 0 &&
           (FScanner.sym == Plus || FScanner.sym == Minus || FScanner.sym == OrSym)) {
        const SymbolType op = FScanner.sym;
        FScanner.GetSym();
        const TKind right = Term(ctx);
        if (FErrorCode != 0)
            return TKind::None;
        if (op == OrSym) {
            Error(errOperation);
            return TKind::None;
        }
        k = Binary(op == Plus ? hpAdd : hpSub, k, right);
    }
    return k;
}

// Term = Factor { ( "*" | "/" | AND | MOD ) Factor }.
TStrParser::TKind TStrParser::Term(TParseObj* ctx) {
    TKind k = Factor(ctx);
    while (FErrorCode == 0 && (FScanner.sym == MulSym || FScanner.sym == DivSym ||
                               FScanner.sym == AndSym || FScanner.sym == ModSym)) {
        const SymbolType op = FScanner.sym;
        FScanner.GetSym();
        const TKind right = Factor(ctx);
        if (FErrorCode != 0)
            return TKind::None;
        if (op == AndSym || op == ModSym)
            Error(errOperation);
        else
            k = Binary(op == MulSym ? hpMul : hpDiv, k, right);
        // "Total 5*3 =": a product right before "=" is a value to show, whatever the
        // statement began with.
        if (FScanner.sym == Eql)
            prevSym = NoSym;
    }
    return k;
}

// Factor = number | imaginary | string | name | "(" Expression ")" | NOT Factor.
TStrParser::TKind TStrParser::Factor(TParseObj* ctx) {
    if (FErrorCode != 0)
        return TKind::None;
    if (FDepth >= kMaxNesting) {
        Error(errNestingDepth);
        return TKind::None;
    }
    TDepthGuard guard(FDepth);
    switch (FScanner.sym) {
    case Ident:
        return IdentFactor();
    case ReNum:
        PushScalar(ComplexValue(FScanner.reVal, 0));
        FScanner.GetSym();
        return TKind::Scalar;
    case IntNum:
        PushScalar(ComplexValue(FScanner.intVal, 0));
        FScanner.GetSym();
        return TKind::Scalar;
    case ComplexNum:
        PushScalar(ComplexValue(FScanner.cNum.real(), FScanner.cNum.imag()));
        FScanner.GetSym();
        return TKind::Scalar;
    case StrConst:
        return TKind::None; // a string ends the expression; it is not consumed
    case LParen:
        return ParenFactor(ctx);
    case NotSym:
        FScanner.GetSym();
        return Factor(nullptr);
    default:
        Error(errExpression);
        return TKind::None;
    }
}

// "(" ... ")": in an assignment first tried as a list literal into the target; when that
// fails, read again as a parenthesised expression.
TStrParser::TKind TStrParser::ParenFactor(TParseObj* ctx) {
    if (ctx != nullptr) {
        const TSeqScanner::TScanState start = FScanner.Save();
        const int pending = FPending;
        FScanner.GetSym();
        if (ListLiteral(*ctx))
            return TKind::None;
        // A literal that failed for its shape is no expression either: report the shape.
        if (FErrorCode == errRaggedMatrix || FErrorCode == errLeftParen ||
            FErrorCode == errListTooLong || FErrorCode == errNestingDepth ||
            FErrorCode == errStackDepth)
            return TKind::None;
        FErrorCode = 0;
        HP.Reset();
        FPending = pending;
        FScanner.Restore(start);
    }
    FScanner.GetSym();
    const TKind k = Expression(nullptr);
    if (FErrorCode != 0)
        return TKind::None;
    if (FScanner.sym != RParen) {
        Error(errRightParen);
        return TKind::None;
    }
    FScanner.GetSym();
    return k;
}

TStrParser::TKind TStrParser::IdentFactor() {
    TParseObj* obj = FindObject(0, FScanner.idPos);
    if (obj == nullptr) {
        Error(errWrongIdent);
        FScanner.GetSym();
        return TKind::None;
    }
    switch (obj->obClass) {
    case RConst:
    case VarObject:
        if (obj->cNum.IsEmpty()) {
            Error(errNoValue);
            return TKind::None;
        }
        PushScalar(obj->cNum);
        FScanner.GetSym();
        return TKind::Scalar;
    case HPOp:
        return FunctionCall(*obj);
    case ocRange:
        FScanner.GetSym();
        PushScalar(ComplexValue(obj->Range().rgInc, 0));
        return TKind::Scalar;
    case ocVector:
        FScanner.GetSym();
        if (FScanner.sym == LBrackets)
            return VectorElement(*obj);
        if (Pushing(obj->vecAr.size()))
            HP.PushVector(obj->vecAr);
        return TKind::Vector;
    case ocMatrix:
        FScanner.GetSym();
        if (FScanner.sym == LBrackets)
            return MatrixElement(*obj);
        if (Pushing(MatrixWork(obj->m)))
            HP.PushMatrix(obj->m);
        return TKind::Matrix;
    case ocPlot:
        FScanner.GetSym();
        PlotCall();
        prevSym = NoSym;
        return TKind::None;
    case FarProcCall:
    case LocProcCall:
        ParseExecProc(*obj);
        return TKind::None;
    default:
        return TKind::None; // TRUE, FALSE: no value, and the name is not consumed
    }
}

// name "(" Expression ")"; the name alone has no value.
TStrParser::TKind TStrParser::FunctionCall(const TParseObj& obj) {
    FScanner.GetSym();
    if (FScanner.sym != LParen)
        return TKind::None;
    FScanner.GetSym();
    const THPOperation op = std::get<THPOperation>(obj.p);
    if (op == hpSum)
        return SumCall();
    const TKind arg = Expression(nullptr);
    if (FErrorCode != 0)
        return TKind::None;
    const TKind k = Unary(op, arg);
    if (FErrorCode != 0)
        return TKind::None;
    // A missing ")" after a function argument has always been forgiven: "sqrt(16" is 4.
    if (FScanner.sym == RParen) {
        FScanner.GetSym();
        if (FScanner.sym == Eql)
            prevSym = NoSym;
    }
    return k;
}

// The integer index of a scalar: rounded to the nearest integer, and inside 0 .. size-1.
bool TStrParser::IndexOf(std::size_t size, std::size_t& index) {
    const double x = std::nearbyint(PopScalar().ToReal());
    if (!std::isfinite(x) || x < 0 || x >= static_cast<double>(size)) {
        Error(errIndexRange);
        return false;
    }
    index = static_cast<std::size_t>(x);
    return true;
}

// name "[" Expression "]".
TStrParser::TKind TStrParser::VectorElement(const TParseObj& obj) {
    FScanner.GetSym();
    const TKind k = Expression(nullptr);
    if (FErrorCode != 0)
        return TKind::None;
    if (k != TKind::Scalar) {
        Error(errOperandType);
        return TKind::None;
    }
    std::size_t i = 0;
    if (!IndexOf(obj.vecAr.size(), i))
        return TKind::None;
    if (FScanner.sym != RBrackets) {
        Error(errRightBracket);
        return TKind::None;
    }
    FScanner.GetSym();
    PushScalar(obj.vecAr[i]);
    return TKind::Scalar;
}

// name "[" Expression "," Expression "]".
TStrParser::TKind TStrParser::MatrixElement(const TParseObj& obj) {
    FScanner.GetSym();
    TKind k = Expression(nullptr);
    if (FErrorCode != 0)
        return TKind::None;
    if (k != TKind::Scalar) {
        Error(errOperandType);
        return TKind::None;
    }
    if (FScanner.sym != Comma) {
        Error(errExpression);
        return TKind::None;
    }
    std::size_t row = 0;
    if (!IndexOf(obj.m.Rows(), row))
        return TKind::None;
    FScanner.GetSym();
    k = Expression(nullptr);
    if (FErrorCode != 0)
        return TKind::None;
    if (k != TKind::Scalar) {
        Error(errOperandType);
        return TKind::None;
    }
    std::size_t col = 0;
    if (!IndexOf(obj.m[row].size(), col))
        return TKind::None;
    if (FScanner.sym != RBrackets) {
        Error(errRightBracket);
        return TKind::None;
    }
    FScanner.GetSym();
    PushScalar(obj.m[row][col]);
    return TKind::Scalar;
}

// ListLiteral = List | "(" List { "," "(" List } ")", entered after the first "(".
// The literal goes into obj only when it is complete.
bool TStrParser::ListLiteral(TParseObj& obj) {
    if (FScanner.sym == LParen) {
        FScanner.GetSym();
        TComplexMatrix rows;
        while (FScanner.sym != RParen && FScanner.sym != eof) {
            TComplexArray row;
            if (!ParseList(row))
                return false;
            if (rows.Rows() >= std::size_t(kMaxListCount)) {
                Error(errListTooLong);
                return false;
            }
            rows.Append(row);
            if (FScanner.sym == Comma) {
                FScanner.GetSym();
                if (FScanner.sym != LParen) {
                    Error(errLeftParen);
                    return false;
                }
                FScanner.GetSym();
            } else if (FScanner.sym != RParen) {
                Error(errRightParen);
                return false;
            }
        }
        if (FScanner.sym != RParen) {
            Error(errRightParen);
            return false;
        }
        if (rows.Rows() == 0 || rows.Cols() == 0 || !rows.IsRectangular()) {
            Error(errRaggedMatrix);
            return false;
        }
        FScanner.GetSym();
        StoreListLiteral(obj, ocMatrix, TComplexArray(), rows);
        return true;
    }
    TComplexArray v;
    if (!ParseList(v))
        return false;
    if (v.size() == 1) {
        Error(errOneElementList); // "(5)" is an expression, not a vector
        return false;
    }
    StoreListLiteral(obj, ocVector, v, TComplexMatrix());
    return true;
}

// The target of a complete list literal becomes that vector or matrix and nothing else.
void TStrParser::StoreListLiteral(TParseObj& obj, ObjectClass kind, const TComplexArray& v,
                                  const TComplexMatrix& m) {
    obj.obClass = kind;
    obj.vecAr = v;
    obj.m = m;
    obj.cNum.Clear();
    obj.p = std::monostate{};
    obj.BuiltIn = false;
    prevSym = NoSym;
    FListStored = true;
}

// List = [ Expression { "," Expression } ] ")"; the elements are scalars.
bool TStrParser::ParseList(TComplexArray& v) {
    while (FScanner.sym != RParen && FScanner.sym != eof) {
        const TKind k = Expression(nullptr);
        if (FErrorCode != 0)
            return false;
        if (k != TKind::Scalar) {
            Error(errOperandType);
            return false;
        }
        if (v.size() >= std::size_t(kMaxListCount)) {
            Error(errListTooLong);
            return false;
        }
        v.Append(PopScalar());
        if (FScanner.sym == Comma) {
            FScanner.GetSym();
        } else if (FScanner.sym != RParen) {
            Error(errRightParen);
            return false;
        }
    }
    if (FScanner.sym != RParen) {
        Error(errRightParen);
        return false;
    }
    FScanner.GetSym();
    return true;
}

// One literal argument of type letter ("I", "R", "B" or "S"), pushed on the data stack.
bool TStrParser::ProcArgument(char letter) {
    SymbolType s = FScanner.sym;
    double real = FScanner.reVal;
    std::u16string text = FScanner.sVal;
    bool boolean = false;
    if (s == Ident) {
        const TParseObj* obj = FindObject(0, FScanner.idPos);
        if (obj == nullptr) {
            Error(errWrongIdent);
            return false;
        }
        if (obj->obClass == RConst) {
            s = ReNum;
            real = std::get<TConstData>(obj->p).dValue;
        } else if (obj->obClass == BConst) {
            s = NoSym;
            boolean = std::get<TBoolData>(obj->p).bc;
            if (letter != 'B') {
                Error(errBooleanArgument);
                return false;
            }
            FScanner.bVal = boolean;
            FDataStack.BoolToStack(boolean);
            return true;
        } else if (obj->obClass == SConst) {
            s = StrConst;
            text = std::get<TStringData>(obj->p).sc;
        } else {
            Error(errConstantArgument); // FIX(d, TRUE) with a variable d
            return false;
        }
    }
    switch (s) {
    case ReNum:
        if (letter != 'R') {
            Error(errArgumentType);
            return false;
        }
        FDataStack.PushDouble(real);
        return true;
    case IntNum:
        if (letter != 'I') {
            Error(errArgumentType);
            return false;
        }
        FDataStack.PushInt(FScanner.intVal);
        return true;
    case StrConst:
        if (letter != 'S') {
            Error(errStringArgument);
            return false;
        }
        FDataStack.PushStr(Str80(Utf16ToUtf8(text)));
        return true;
    default:
        Error(errArgumentList); // a sign, an expression: arguments are single literals
        return false;
    }
}

// name "(" literal { "," literal } ")"; one literal per letter of parStr.
void TStrParser::ParseExecProc(const TParseObj& vObj) {
    FScanner.GetSym();
    if (FScanner.sym != LParen)
        return;
    FScanner.GetSym();
    const TProcData& proc = std::get<TProcData>(vObj.p);
    // Whatever happens, the stack ends as it began: a procedure that leaves something
    // behind (HEX) or a call that fails half-way must not fill it up over the note's life.
    const std::uint16_t level = FDataStack.eos();
    const std::size_t n = proc.parStr.size();
    for (std::size_t i = 0; i < n && FErrorCode == 0; ++i) {
        if (!ProcArgument(proc.parStr[i]))
            break;
        FScanner.GetSym();
        if (i + 1 < n) {
            if (FScanner.sym != Comma)
                Error(errArgumentList);
            else
                FScanner.GetSym();
        } else if (FScanner.sym != RParen) {
            Error(errRightParen);
        }
    }
    if (FErrorCode == 0 && FDataStack.ErrorCode() == 0) {
        FScanner.GetSym();
        if (proc.Exec)
            proc.Exec(FDataStack, proc.parStr);
    }
    while (FDataStack.eos() > level)
        FDataStack.PopBool();
    FDataStack.Error(0);
}

// plot "(" arguments ")": the picture goes to the start of the line after the call, never
// into the line itself (text after the call stays as written), the pictures of several
// calls on one line one below the other.
void TStrParser::PlotCall() {
    TPlotCall call(FScanner, ObjList, src != nullptr ? src->Width() : 0,
                   src != nullptr ? src->Height() : 0);
    const std::optional<TPlotDescription> plot = call.Read();
    if (!plot || src == nullptr)
        return;
    if (FScanner.Line != FPlotLine) {
        Ofs += FPlotGrowth; // the scanner has left the previous plot's line
        FPlotGrowth = 0;
        FPlotLine = FScanner.Line;
        int grown = 0;
        const int start = NextLineStart(*src, CurrentPosition(), grown);
        FPlotAt = start - Ofs;
        FPlotGrowth = grown;
    }
    const int at = FPlotAt + Ofs;
    FPlotGrowth += InsertPlotPicture(*src, at, *plot);
    FPlotAt += 2; // the picture and its paragraph end
    FScanner.GetSym(); // ")"
}

} // namespace zul
