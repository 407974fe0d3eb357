#pragma once
// TGridParser: the scanner, the calculator engine and the error code that every parser of
// this program shares, and the formula path of a grid cell ("=C[1,0]*2").

#include "calc/SeqScanner.h"
#include "numeric/HPCalc.h"

#include <string>
#include <string_view>

namespace zul {

// The cells a grid formula reads. Columns and rows count from 0.
class TCellSource {
public:
    virtual ~TCellSource() = default;
    virtual int ColCount() const = 0;
    virtual int RowCount() const = 0;
    virtual std::string CellText(int col, int row) const = 0;
};

class TGridParser {
public:
    TGridParser();
    virtual ~TGridParser() = default;
    TGridParser(const TGridParser&) = delete;
    TGridParser& operator=(const TGridParser&) = delete;

    TCellSource* DataSource() const { return FDataSource; }
    void SetDataSource(TCellSource* source) { FDataSource = source; }
    int ErrorCode() const { return FErrorCode; }
    void SetErrorCode(int code) { FErrorCode = code; }
    TSeqScanner& Scanner() { return FScanner; }
    THPCalc& Engine() { return HP; }

    // The top of the calculator stack as a real.
    double Result() const { return HP.StackEntry(0).ToReal(); }
    // The message of an error code: its own text, or the engine's message where it has none.
    std::string ErrorText(int ACode) const;

    // Evaluates a grid formula: "=" then an expression of numbers, parentheses, operators and
    // cell references C[col, row] (relative to col, row) or C$[col, row] (absolute).
    void Parse(std::u16string_view text, int col, int row);

protected:
    TCellSource* FDataSource = nullptr;
    TSeqScanner FScanner;
    int FErrorCode = 0;
    THPCalc HP;
    std::string FEngineMessage; // the engine's message that stopped the calculation

private:
    void GridExpression(int col, int row);
    void GridSimpleExpression(int col, int row);
    void GridTerm(int col, int row);
    void GridFactor(int col, int row);
    void GridCell(int col, int row);
    bool GridSignedInt(int& value);
    int FGridDepth = 0;
};

} // namespace zul
