// TStrParser: statements, assignments, ranges, vector definitions and sum.
#include "calc/ParseError.h"
#include "calc/StrParser.h"
#include "numeric/ComplexVariant.h"

#include <cmath>

namespace zul {

// Statement = Expression "=" | name ":=" Expression | name ":=" first [ "," second ] ".." last
//           | name "[" range "]" ":=" Expression | "=" | prose.
// A statement that begins with a name owns that name's object (its target); prose is
// whatever does not fit, and costs at most the new name it made.
void TStrParser::ParseStatement() {
    TParseObj* p = nullptr;
    const int line = FScanner.Line;
    switch (FScanner.sym) {
    case LParen:
    case ReNum:
    case IntNum:
        // "Result: 2+3 =": a formula after prose is a formula of its own.
        prevSym = NoSym;
        FTarget = nullptr;
        FTargetIsNew = false;
        FPending = 0;
        Expression(nullptr);
        if (FErrorCode != 0)
            return;
        if (FScanner.sym == Becomes) {
            Error(errNoTarget);
            return;
        }
        break;
    case Ident: {
        FPending = 0;
        if (FScanner.ch == u'[' && VectorDefinitionAhead()) {
            // name "[" range "]" ":=": a vector defined (again) from its range.
            RemoveObject(FindObject(0, FScanner.idPos));
            p = EnterObject(0, nullptr);
            FTarget = p;
            FTargetIsNew = true;
            prevSym = Ident;
            prevId = p->Name;
            VectorDefinition(*p);
            return;
        }
        p = EnterObject(0, nullptr);
        bool isNew = p != nullptr;
        if (!isNew) {
            p = prevObj;
            // A word of earlier prose that never got a value counts as new again.
            isNew = p->obClass == VarObject && p->cNum.IsEmpty();
        }
        FTarget = p;
        FTargetIsNew = isNew;
        prevSym = Ident;
        prevId = p->Name;
        if (isNew) {
            FScanner.GetSym();
            break;
        }
        const std::uint64_t before = FScanner.SymbolCount();
        Expression(nullptr);
        if (FErrorCode != 0)
            return;
        if (FScanner.sym == Becomes) {
            Assignment(p);
            return;
        }
        if (FScanner.sym == Eql) {
            const bool alone = FScanner.SymbolCount() - before == 1;
            if (alone && p->obClass == ocVector) {
                // "v =" shows the vector itself, on the next line.
                HP.PopTypeInfo();
                HP.PopVector();
                --FPending;
            } else if (alone && p->obClass == ocRange) {
                PopScalar(); // "t =" shows the values of the range
            } else {
                prevSym = NoSym;
            }
        }
        break;
    }
    case Eql:
        break;
    default:
        return;
    }

    switch (FScanner.sym) {
    case Eql:
        ShowResult();
        return;
    case LBrackets:
        Error(errVectorDefinition); // "sq[i] =", or a bracket that holds no range name
        return;
    case Becomes:
        Assignment(p);
        return;
    default:
        break;
    }
    if (prevSym == Ident && FScanner.Line != line) {
        // A word at the end of a line of prose: the next line is a statement of its own
        // ("The result is" / "1+2=").
        if (FTargetIsNew && p != nullptr && !p->BuiltIn)
            RemoveObject(p);
        prevSym = NoSym;
        return;
    }
    if (FScanner.sym == Ident && prevSym == Ident) {
        // A name followed by a name is prose: "x y" forgets x. Built-in names stay, so
        // that "sin x" or a FIX(...) line does not cost the name that follows.
        if (p != nullptr && !p->BuiltIn)
            RemoveObject(p);
        return;
    }
    if (FScanner.sym != Ident)
        Expression(nullptr); // prose followed by a formula: "Total 5*3 ="
    if (FErrorCode != 0) {
        if (prevSym == Ident && p != nullptr && !p->BuiltIn)
            RemoveObject(p);
        FScanner.GetSym();
        if (FErrorCode == errExpression)
            FErrorCode = 0; // "Note: ..." costs one symbol, not the calculation
    }
}

// name ":=" ...; entered on ":=". A new name and a known one are assigned alike: the value
// is stored by its kind, and ranges may be (re)defined.
void TStrParser::Assignment(TParseObj* p) {
    if (p == nullptr) {
        Error(errNoTarget);
        return;
    }
    const int line = FScanner.Line;
    FScanner.GetSym();
    FPending = 0;
    FListStored = false;
    const TKind k = Expression(p);
    // An "=" on the same line shows the value just assigned; one further down is another
    // statement's.
    const bool show = FScanner.sym == Eql && FScanner.Line == line;
    if (FErrorCode != 0)
        return;
    if (FScanner.sym == Comma || FScanner.sym == TwoPoint) {
        RangeDefinition(*p, k);
        prevSym = NoSym;
        return;
    }
    if (FListStored) {
        prevSym = NoSym;
        if (show) {
            if (p->obClass == ocVector) {
                prevSym = Ident; // "v := (1, 2) =" shows v as "v =" does
                FTarget = p;
                FTargetIsNew = false;
            } else if (Pushing(MatrixWork(p->m))) {
                HP.PushMatrix(p->m);
            }
        }
        return;
    }
    StoreValue(*p, k, show);
    if (FErrorCode == 0 && show && p->obClass == ocVector) {
        prevSym = Ident;
        FTarget = p;
        FTargetIsNew = false;
        return;
    }
    prevSym = NoSym;
}

// Stores the value on the engine in p by its kind. Before "=" the value stays on the
// engine, so that "x := 2+3 =" stores 5 and shows it.
void TStrParser::StoreValue(TParseObj& p, TKind kind, bool show) {
    switch (kind) {
    case TKind::Scalar: {
        Variant v = PopScalar();
        if (show)
            PushScalar(v);
        p.obClass = VarObject;
        p.cNum = std::move(v);
        p.vecAr = TComplexArray();
        p.m = TComplexMatrix();
        break;
    }
    case TKind::Vector:
        HP.PopTypeInfo();
        p.vecAr = HP.PopVector();
        --FPending;
        p.obClass = ocVector;
        p.cNum.Clear();
        p.m = TComplexMatrix();
        break;
    case TKind::Matrix:
        HP.PopTypeInfo();
        p.m = HP.PopMatrix();
        --FPending;
        if (show && Pushing(MatrixWork(p.m)))
            HP.PushMatrix(p.m);
        p.obClass = ocMatrix;
        p.cNum.Clear();
        p.vecAr = TComplexArray();
        break;
    case TKind::None:
        Error(errExpression); // "x := TRUE": nothing to store
        return;
    }
    p.p = std::monostate{};
    p.BuiltIn = false;
}

// The number of values from first to last by step by, in extended precision as the
// program always counted them: "0, 0.2 .. 0.9" has 5 values, not the 6 that rounding in
// binary64 gives.
bool TStrParser::RangeCount(long double first, long double last, long double by, int& count) {
    if (!std::isfinite(first) || !std::isfinite(last) || !std::isfinite(by) || by == 0 ||
        (last - first) * by < 0) {
        Error(errWrongRange);
        return false;
    }
    const long double n = std::nearbyint((last - first + by) / by);
    if (!(n >= 1)) {
        Error(errWrongRange);
        return false;
    }
    if (n > kMaxRangeCount) {
        Error(errRangeTooLong);
        return false;
    }
    count = static_cast<int>(n);
    return true;
}

// name ":=" first [ "," second ] ".." last; entered on "," or "..". The step is 1 or
// second - first.
void TStrParser::RangeDefinition(TParseObj& p, TKind first) {
    if (first != TKind::Scalar) {
        Error(errWrongRange);
        return;
    }
    const double start = PopScalar().ToReal();
    double by = 1;
    if (FScanner.sym == Comma) {
        FScanner.GetSym();
        const TKind k = Expression(nullptr);
        if (FErrorCode != 0)
            return;
        if (k != TKind::Scalar || FScanner.sym != TwoPoint) {
            Error(errWrongRange);
            return;
        }
        by = PopScalar().ToReal() - start;
    }
    FScanner.GetSym(); // ".."
    const TKind k = Expression(nullptr);
    if (FErrorCode != 0)
        return;
    if (k != TKind::Scalar) {
        Error(errWrongRange);
        return;
    }
    const double end = PopScalar().ToReal();
    int count = 0;
    if (!RangeCount(start, end, by, count))
        return;
    p.obClass = ocRange;
    p.p = TRangeData{start, end, by, start, count};
    p.cNum.Clear();
    p.vecAr = TComplexArray();
    p.m = TComplexMatrix();
    p.BuiltIn = false;
}

// Looks ahead, without consuming, for "[" range-name "]" ":=" right after the current name.
bool TStrParser::VectorDefinitionAhead() {
    const TSeqScanner::TScanState state = FScanner.Save();
    bool found = false;
    FScanner.GetSym();
    if (FScanner.sym == LBrackets) {
        FScanner.GetSym();
        const TParseObj* r = FScanner.sym == Ident ? FindObject(0, FScanner.idPos) : nullptr;
        if (r != nullptr && r->obClass == ocRange) {
            FScanner.GetSym();
            if (FScanner.sym == RBrackets) {
                FScanner.GetSym();
                found = FScanner.sym == Becomes;
            }
        }
    }
    FScanner.Restore(state);
    return found;
}

// name "[" r "]" ":=" Expression: element i is the expression with r at its i-th value.
// The expression is scanned once per element; the name itself may appear in it (its
// earlier elements are already there: "f[i] := 2*f[i-1]").
void TStrParser::VectorDefinition(TParseObj& p) {
    p.obClass = ocVector;
    FScanner.GetSym(); // "["
    FScanner.GetSym(); // the range's name
    TParseObj* range = FindObject(0, FScanner.idPos);
    if (range == nullptr || range->obClass != ocRange) {
        Error(errVectorDefinition); // "i[i] := ...": the vector took the range's name
        return;
    }
    TRangeData& r = range->Range();
    FScanner.GetSym(); // "]"
    FScanner.GetSym(); // ":="
    const TSeqScanner::TScanState start = FScanner.Save();
    FScanner.GetSym();
    if (FScanner.sym == Ident) {
        const TParseObj* f = FindObject(0, FScanner.idPos);
        if (f != nullptr && f->obClass == HPOp && std::get<THPOperation>(f->p) == hpSum) {
            if (CumulativeSum(p, r) || FErrorCode != 0)
                return;
            FScanner.Restore(start); // sum(v): an ordinary expression after all
            FScanner.GetSym();
        }
    }
    DefineElements(p, r, start);
}

void TStrParser::DefineElements(TParseObj& p, TRangeData& r, const TSeqScanner::TScanState& start) {
    p.vecAr = TComplexArray(std::size_t(r.Count), ComplexValue(0, 0));
    r.rgInc = r.rgStart;
    for (int i = 0; i < r.Count; ++i) {
        if (i > 0) {
            FScanner.Restore(start);
            FScanner.GetSym();
        }
        FPending = 0;
        const TKind k = Expression(nullptr);
        if (FErrorCode != 0 || !HP.FError.empty())
            return;
        if (k != TKind::Scalar) {
            Error(errOperandType);
            return;
        }
        p.vecAr[std::size_t(i)] = PopScalar();
        r.rgInc += r.rgBy;
    }
    if (FScanner.sym == Eql && FScanner.Line == start.Line) {
        prevSym = Ident; // "v[i] := i*i =" shows the vector just made
        FTargetIsNew = false;
    } else {
        prevSym = NoSym;
    }
}

// name "[" r "]" ":=" sum "(" lo "," hi "," Expression ")": element i is the running total
// of the expression's values. lo and hi give the number of elements; r gives the values.
// False (and no error) when the first argument is a vector: then "sum(v)" is an ordinary
// expression.
bool TStrParser::CumulativeSum(TParseObj& p, TRangeData& r) {
    FScanner.GetSym();
    if (FScanner.sym != LParen) {
        Error(errLeftParen);
        return false;
    }
    FScanner.GetSym();
    FPending = 0;
    TKind k = Expression(nullptr);
    if (FErrorCode != 0)
        return false;
    if (k == TKind::Vector)
        return false;
    if (k != TKind::Scalar || FScanner.sym != Comma) {
        Error(errSumForm);
        return false;
    }
    const double lo = std::nearbyint(PopScalar().ToReal());
    FScanner.GetSym();
    k = Expression(nullptr);
    if (FErrorCode != 0)
        return false;
    if (k != TKind::Scalar || FScanner.sym != Comma) {
        Error(errSumForm);
        return false;
    }
    const double hi = std::nearbyint(PopScalar().ToReal());
    int count = 0;
    if (!RangeCount(lo, hi, 1, count))
        return false;
    const TSeqScanner::TScanState start = FScanner.Save();
    FScanner.GetSym();
    p.vecAr = TComplexArray(std::size_t(count), ComplexValue(0, 0));
    r.rgInc = r.rgStart;
    Variant acc = ComplexValue(0, 0);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            FScanner.Restore(start);
            FScanner.GetSym();
        }
        FPending = 0;
        k = Expression(nullptr);
        if (FErrorCode != 0 || !HP.FError.empty())
            return true;
        if (k != TKind::Scalar) {
            Error(errOperandType);
            return true;
        }
        acc += PopScalar();
        p.vecAr[std::size_t(i)] = acc;
        r.rgInc += r.rgBy;
    }
    if (FScanner.sym != RParen) {
        Error(errRightParen);
        return true;
    }
    FScanner.GetSym();
    if (FScanner.sym == Eql && FScanner.Line == start.Line) {
        prevSym = Ident;
        FTargetIsNew = false;
    } else {
        prevSym = NoSym;
    }
    return true;
}

// "sum(" v ")" in an expression, entered after "(": the sum of a vector's elements.
TStrParser::TKind TStrParser::SumCall() {
    const TKind k = Expression(nullptr);
    if (FErrorCode != 0)
        return TKind::None;
    if (k == TKind::Scalar) {
        Error(errSumForm); // sum(lo, hi, expression) belongs to vector definitions
        return TKind::None;
    }
    const TKind r = Unary(hpSum, k);
    if (FErrorCode != 0)
        return TKind::None;
    if (FScanner.sym != RParen) {
        Error(errRightParen);
        return TKind::None;
    }
    FScanner.GetSym();
    prevSym = NoSym;
    return r;
}

} // namespace zul
