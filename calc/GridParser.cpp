/*
 * Evaluates a grid cell formula by recursive descent: each grammar level reads tokens from
 * FScanner and drives the HP engine in postfix order, pushing numbers and cell values, then
 * calling ExecOp for each operator. Errors go to FErrorCode, and every level checks it after each
 * call and stops, so the first error is the one kept. Parse resets the scanner, error code,
 * nesting depth and engine, and requires a leading "=". Engine exceptions become errCalculation,
 * and an engine message with no code becomes errEngine.
 */
#include "calc/GridParser.h"

#include "calc/ParseError.h"
#include "numeric/ComplexVariant.h"

#include <charconv>

namespace zul {

TGridParser::TGridParser() {
    FScanner.Reset();
    FScanner.SetSource(std::u16string());
}

// The code's own text wins; next comes the engine's recorded error, and only when that is empty
// the message of the exception that stopped Parse.
std::string TGridParser::ErrorText(int ACode) const {
    std::string text = ErrorMessage(ACode);
    if (!text.empty())
        return text;
    return HP.FError.empty() ? FEngineMessage : HP.FError;
}

void TGridParser::Parse(std::u16string_view text, int col, int row) {
    FScanner.Reset();
    FScanner.SetSource(std::u16string(text));
    FErrorCode = 0;
    FGridDepth = 0;
    HP.Reset();
    FScanner.GetSym();
    if (FScanner.sym != Eql) {
        FErrorCode = errEqualMissing;
        return;
    }
    FScanner.GetSym();
    try {
        GridExpression(col, row);
    } catch (const std::exception& e) {
        FEngineMessage = e.what();
        FErrorCode = errCalculation;
        return;
    }
    // The engine can record an error in FError without throwing; it is reported only if the parser
    // found no error of its own.
    if (FErrorCode == 0 && !HP.FError.empty())
        FErrorCode = errEngine;
}

// Expression = SimpleExpression [ relation SimpleExpression ].
void TGridParser::GridExpression(int col, int row) {
    GridSimpleExpression(col, row);
    if (FErrorCode != 0 || !IsRelation(FScanner.sym))
        return;
    // The relation is saved because reading the right operand overwrites FScanner.sym; "=1+2<4"
    // runs 1, 2, hpAdd, 4, hpLss.
    const SymbolType rel = FScanner.sym;
    FScanner.GetSym();
    GridSimpleExpression(col, row);
    if (FErrorCode != 0)
        return;
    switch (rel) {
    case NEq:
        HP.ExecOp(hpNEq);
        break;
    case Gtr:
        HP.ExecOp(hpGtr);
        break;
    case GEq:
        HP.ExecOp(hpGEq);
        break;
    case LEq:
        HP.ExecOp(hpLEq);
        break;
    default:
        HP.ExecOp(hpLss);
        break;
    }
}

// SimpleExpression = [ "+" | "-" ] Term { ( "+" | "-" ) Term }.
void TGridParser::GridSimpleExpression(int col, int row) {
    const SymbolType sign = FScanner.sym;
    if (sign == Plus || sign == Minus)
        FScanner.GetSym();
    GridTerm(col, row);
    // The leading sign applies to the first term only, after that term is computed: "=-2*3" gives
    // 6 then hpCHS, -6, while "=-2+3" negates 2 and then adds, giving 1.
    if (FErrorCode == 0 && sign == Minus)
        HP.ExecOp(hpCHS);
    // The loop makes + and - left-associative: "=8-3-2" runs 8, 3, hpSub, 2, hpSub, giving 3.
    while (FErrorCode == 0 && (FScanner.sym == Plus || FScanner.sym == Minus)) {
        const SymbolType op = FScanner.sym;
        FScanner.GetSym();
        GridTerm(col, row);
        if (FErrorCode == 0)
            HP.ExecOp(op == Plus ? hpAdd : hpSub);
    }
}

// Term = Factor { ( "*" | "/" ) Factor }.
void TGridParser::GridTerm(int col, int row) {
    GridFactor(col, row);
    while (FErrorCode == 0 && (FScanner.sym == MulSym || FScanner.sym == DivSym)) {
        const SymbolType op = FScanner.sym;
        FScanner.GetSym();
        GridFactor(col, row);
        if (FErrorCode == 0)
            HP.ExecOp(op == MulSym ? hpMul : hpDiv);
    }
}

// Factor = number | cell | "(" Expression ")".
void TGridParser::GridFactor(int col, int row) {
    switch (FScanner.sym) {
    case IntNum:
        HP.Push(ComplexValue(FScanner.intVal, 0));
        FScanner.GetSym();
        return;
    case ReNum:
        HP.Push(ComplexValue(FScanner.reVal, 0));
        FScanner.GetSym();
        return;
    case Ident:
        GridCell(col, row);
        return;
    case LParen:
        // FGridDepth counts open parentheses; past kMaxNesting the parser stops before recursing,
        // which bounds the recursion depth.
        if (++FGridDepth > kMaxNesting) {
            FErrorCode = errNestingDepth;
            return;
        }
        FScanner.GetSym();
        GridExpression(col, row);
        --FGridDepth;
        if (FErrorCode != 0)
            return;
        if (FScanner.sym != RParen) {
            FErrorCode = errRightParen;
            return;
        }
        FScanner.GetSym();
        return;
    default:
        FErrorCode = errExpression;
        return;
    }
}

bool TGridParser::GridSignedInt(int& value) {
    bool negative = false;
    if (FScanner.sym == Minus || FScanner.sym == Plus) {
        negative = FScanner.sym == Minus;
        FScanner.GetSym();
    }
    if (FScanner.sym != IntNum)
        return false;
    value = negative ? -FScanner.intVal : FScanner.intVal;
    FScanner.GetSym();
    return true;
}

// Cell = ( "C" | "C$" ) "[" signed-integer "," signed-integer "]".
void TGridParser::GridCell(int col, int row) {
    // The name is read before GetSym moves on; only "C" and "C$" exactly are accepted.
    const std::u16string_view name = FScanner.IdentView(FScanner.idPos);
    const bool absolute = name == u"C$";
    if (!absolute && name != u"C") {
        FErrorCode = errWrongIdent;
        return;
    }
    FScanner.GetSym();
    if (FScanner.sym != LBrackets) {
        FErrorCode = errExpression;
        return;
    }
    FScanner.GetSym();
    int c = 0;
    int r = 0;
    if (!GridSignedInt(c) || FScanner.sym != Comma) {
        FErrorCode = errExpression;
        return;
    }
    FScanner.GetSym();
    if (!GridSignedInt(r)) {
        FErrorCode = errExpression;
        return;
    }
    if (FScanner.sym != RBrackets) {
        FErrorCode = errRightBracket;
        return;
    }
    FScanner.GetSym();
    // The data source is checked only after the whole reference is parsed, so syntax errors are
    // reported first.
    if (FDataSource == nullptr) {
        FErrorCode = errNoDataSource;
        return;
    }
    // Offsets are added in long long, so int addition cannot overflow; at col 2, "C[-1,0]" reads
    // column 1, while "C$[-1,0]" gives -1 and errColumnRange.
    const long long cc = absolute ? c : static_cast<long long>(col) + c;
    const long long rr = absolute ? r : static_cast<long long>(row) + r;
    if (cc < 0 || cc >= FDataSource->ColCount()) {
        FErrorCode = errColumnRange;
        return;
    }
    if (rr < 0 || rr >= FDataSource->RowCount()) {
        FErrorCode = errRowRange;
        return;
    }
    const std::string text = FDataSource->CellText(int(cc), int(rr));
    double v = 0;
    const char* first = text.data();
    // std::from_chars accepts no leading whitespace or '+', so spaces are skipped here; the rest
    // must be a number to its end: " 2.5" passes, while "2.5 " and an empty cell fail.
    while (first < text.data() + text.size() && *first == ' ')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        FErrorCode = errDoubleExpected;
        return;
    }
    HP.Push(ComplexValue(v, 0));
}

} // namespace zul
