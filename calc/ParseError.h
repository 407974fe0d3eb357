#pragma once
// The error codes of the note calculation and their messages.

#include <cstdint>
#include <string>

namespace zul {

// Codes kept in FErrorCode. 0 is no error; the first error stops the calculation and its
// message (ErrorMessage) is written into the note where scanning stopped.
enum TParseError : int {
    errNone = 0,
    errWrongIdent = 1,        // a name that names nothing
    errRightParen = 2,        // a ")" is missing
    errLeftParen = 3,         // a matrix row or a sum without its "("
    errExpression = 4,        // a symbol that cannot begin a factor
    errOperation = 5,         // OR, AND, MOD
    errRightBracket = 6,      // a "]" is missing
    errNoDataSource = 7,      // grid formula without a grid
    errColumnRange = 8,       // grid formula: column outside the grid
    errRowRange = 9,          // grid formula: row outside the grid
    errEqualMissing = 10,     // grid formula not starting with "="
    errEngine = 11,           // the engine's own message (division by zero, overflow, ...)
    errArgumentType = 12,     // a number argument of the wrong type
    errDoubleExpected = 13,   // grid formula: a cell that holds no number
    errBooleanArgument = 14,  // a boolean argument where none is expected
    errStringArgument = 15,   // a string argument where none is expected
    errConstantArgument = 16, // an argument that is a name but not a constant
    errArgumentList = 17,     // an argument not followed by "," or ")"
    errIndexRange = 18,       // an index outside its vector or matrix
    errOneElementList = 19,   // internal: "(x)" was an expression, not a vector
    errVectorDefinition = 20, // name "[" not followed by a range name, "]" and ":="
    errWrongRange = 21,       // a range with step 0, the wrong sign or no finite bounds
    errRangeTooLong = 22,     // a range or vector of more than kMaxRangeCount values
    errNameExists = 23,       // internal: EnterObject refused a known name
    errNestingDepth = 24,     // expressions nested deeper than kMaxNesting
    errListTooLong = 25,      // a list literal of more than kMaxListCount elements
    errRaggedMatrix = 26,     // matrix rows of different lengths, or an empty matrix
    errNotSquare = 27,        // inv of a matrix that is not square
    errOperandType = 28,      // an operation on operands it has no meaning for
    errStackDepth = 29,       // more pending operands than the engine's four levels
    errNoTarget = 32,         // ":=" after a statement that does not begin with a name
    errSumForm = 33,          // sum(from, to, expression) outside a vector definition
    errNoValue = 34,          // a variable used before it has a value
    errNameTooLong = 35,      // a name too long for the name buffer
    errCalculation = 36,      // a failure of the engine that carries its own message
    errTooMuchWork = 38,      // a calculation that would handle more than kMaxWork values
};

inline constexpr int kMaxNesting = 1000;
inline constexpr int kMaxRangeCount = 1000000;
inline constexpr int kMaxListCount = 1000000;
// Values one calculation may handle (see TStrParser::Charge). A vector definition scans its
// expression once per element, so a few short lines could otherwise run for hours:
// "f[i] := sum(f)" over a range of a million values adds 10^12 numbers.
inline constexpr std::uint64_t kMaxWork = 10000000;

// The fixed English message of a code; empty for codes whose message is the engine's.
std::string ErrorMessage(int code);

} // namespace zul
