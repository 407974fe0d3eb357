/*
 * Maps a calculation error code to the fixed English text written into the note. It is a pure
 * lookup with no state, used once the first error has stopped a calculation.
 */
#include "calc/ParseError.h"

namespace zul {

// Only codes with a message of their own have a case. These fall to the default: errNone;
// errEngine and errCalculation, whose text comes from the engine; the internal codes
// errOneElementList and errNameExists; and any number with no enumerator, such as 30, 31, 37 or a
// negative value.
std::string ErrorMessage(int code) {
    switch (code) {
    case errWrongIdent:
        return "Wrong Identifier";
    case errRightParen:
        return "Right Paranthesis missing";
    case errLeftParen:
        return "Left Paranthesis missing";
    case errExpression:
        return "Error in Expression";
    case errOperation:
        return "Operation not possible";
    case errRightBracket:
        return "Right Brackets missing";
    case errNoDataSource:
        return "Data Source not assigned";
    case errColumnRange:
        return "Column out of Range";
    case errRowRange:
        return "Row out of Range";
    case errEqualMissing:
        return "Equal sign missing";
    case errArgumentType:
        return "Wrong Argument Type";
    case errDoubleExpected:
        return "Double expected";
    case errBooleanArgument:
        return "Boolean Argument not expected";
    case errStringArgument:
        return "String Argument not expected";
    case errConstantArgument:
        return "Constant Argument expected";
    case errArgumentList:
        return "Wrong Argument List";
    case errIndexRange:
        return "Index out of range";
    case errVectorDefinition:
        return "Vector Definition needs name[range] :=";
    case errWrongRange:
        return "Wrong Range";
    case errRangeTooLong:
        return "Range too long";
    case errNestingDepth:
        return "Expression nested too deeply";
    case errListTooLong:
        return "List too long";
    case errRaggedMatrix:
        return "Matrix rows differ in length";
    case errNotSquare:
        return "Matrix not square";
    case errOperandType:
        return "Wrong Operand Type";
    case errStackDepth:
        return "Expression too complex";
    case errNoTarget:
        return "Assignment without Name";
    case errSumForm:
        return "sum(from, to, expression) only in a Vector Definition";
    case errNoValue:
        return "Variable without Value";
    case errNameTooLong:
        return "Name too long";
    case errTooMuchWork:
        return "Calculation too long";
    // An empty string marks a code whose message must come from elsewhere; for example,
    // ErrorMessage(11) returns one.
    default:
        return {};
    }
}

} // namespace zul
