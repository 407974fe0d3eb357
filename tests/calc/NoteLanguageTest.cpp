// Notes and their calculated text, grouped by what they exercise. A fresh engine shows FIX
// with 9 digits and no trimming; FIX(n, TRUE) in a note trims trailing zeros.
#include "NoteCases.h"

namespace zul::test {
namespace {

// The fixture holds no state. Each table row runs as its own test, calculating a separate note
// through Calculated with a fresh parser and comparing the whole plain text afterwards.
class Expressions : public ::testing::TestWithParam<NoteCase> {};
TEST_P(Expressions, Calculate) {
    // The whole note text is compared, so each expected string fixes both the value and where it
    // was inserted. A result follows the "=" after one blank, while "1 OR 2 =" gets "Operation not
    // possible" directly after the "=" with no blank.
    EXPECT_EQ(Calculated(GetParam().note), GetParam().calculated);
}

// Relations yield 1 or 0, and the rows pin these outcomes: "-3 < 2" yields 0, "3 < 4 < 5" shows
// its last operand 5, "NOT 5" stays 5, and "sqrt 16" shows 16. A missing ")" after a function
// argument still gives the value, and an index outside 0 to 2 of a three-element vector puts
// "Index out of range" right after the "]". "1+(2+(3+4))" still fits, while the Errors table shows
// that one more level is refused.
const NoteCase kExpressionCases[] = {
    {"precedence", "2+3*4=", "2+3*4= 14.000000000"},
    {"product first", "2*3+4=", "2*3+4= 10.000000000"},
    {"leading minus negates the product", "x := -2*3\nx =", "x := -2*3\nx = -6.000000000"},
    {"division is left associative", "8/2/2=", "8/2/2= 2.000000000"},
    {"parentheses", "(1+2)*3=", "(1+2)*3= 9.000000000"},
    {"relation true", "3 < 4 =", "3 < 4 = 1.000000000"},
    {"relation false", "5 <= 4 =", "5 <= 4 = 0.000000000"},
    {"relations compare magnitudes", "x := -3 < 2\nx =", "x := -3 < 2\nx = 0.000000000"},
    {"one relation only", "3 < 4 < 5 =", "3 < 4 < 5 = 5.000000000"},
    {"NOT leaves its operand", "x := NOT 5\nx =", "x := NOT 5\nx = 5.000000000"},
    {"OR is refused", "1 OR 2 =", "1 OR 2 =Operation not possible"},
    {"MOD is refused", "6 MOD 4 =", "6 MOD 4 =Operation not possible"},
    {"function call", "sqrt(16)=", "sqrt(16)= 4.000000000"},
    {"function name alone has no value", "sqrt 16 =", "sqrt 16 = 16.000000000"},
    {"missing parenthesis after an argument", "sqrt(16 =", "sqrt(16 = 4.000000000"},
    {"vector elements", "v := (10, 20, 30)\nv[0] =\nv[2] =",
     "v := (10, 20, 30)\nv[0] = 10.000000000\nv[2] = 30.000000000"},
    {"index past the end",
     "v := (10, 20, 30)\nv[3] =", "v := (10, 20, 30)\nv[3]Index out of range ="},
    {"negative index",
     "v := (10, 20, 30)\nv[-1] =", "v := (10, 20, 30)\nv[-1]Index out of range ="},
    {"matrix element",
     "m := ((1, 2), (3, 4))\nm[1, 0] =", "m := ((1, 2), (3, 4))\nm[1, 0] = 3.000000000"},
    {"variable holding one", "x := 1\nx + 1 =", "x := 1\nx + 1 = 2.000000000"},
    {"parenthesised number", "(5)=", "(5)= 5.000000000"},
    {"parenthesised right-hand side", "x := (1+2)*3\nx =", "x := (1+2)*3\nx = 9.000000000"},
    {"complex literal", "z := 2 + 3i\nz =", "z := 2 + 3i\nz = 2+3i"},
    {"square of an imaginary number", "z := 3i*3i\nz =", "z := 3i*3i\nz = -9.000000000"},
    {"sum of a vector", "v := (1, 2, 3)\nsum(v) =", "v := (1, 2, 3)\nsum(v) = 6.000000000"},
    {"length of a vector", "v := (1, 2, 3)\nlen(v) =", "v := (1, 2, 3)\nlen(v) = 3.000000000"},
    {"matrix times vector", "m := ((1, 2), (3, 4))\nv := (1, 1)\nw := m*v\nw =\n",
     "m := ((1, 2), (3, 4))\nv := (1, 1)\nw := m*v\nw =\n (3.000000000, 7.000000000)"},
    {"matrix product", "a := ((1, 2), (3, 4))\nb := a*a\nb[1, 1] =",
     "a := ((1, 2), (3, 4))\nb := a*a\nb[1, 1] = 22.000000000"},
    {"inverse matrix", "a := ((2, 0), (0, 4))\nb := inv(a)\nb[1, 1] =",
     "a := ((2, 0), (0, 4))\nb := inv(a)\nb[1, 1] = 0.250000000"},
    {"stack of four is enough", "1+(2+(3+4))=", "1+(2+(3+4))= 10.000000000"},
    {"point before a parenthesis", "(3.)*2=", "(3.)*2= 6.000000000"},
};
// CaseName replaces every non-alphanumeric character with '_', so "one relation only" runs as
// one_relation_only. Row names must therefore stay distinct after that replacement.
INSTANTIATE_TEST_SUITE_P(Table, Expressions, ::testing::ValuesIn(kExpressionCases), CaseName);

// Statements covers assignments with :=, ranges, vector definitions of the form name[range] :=
// expression, and prose lines mixed with formulas.
class Statements : public ::testing::TestWithParam<NoteCase> {};
TEST_P(Statements, Calculate) {
    EXPECT_EQ(Calculated(GetParam().note), GetParam().calculated);
}

// A range lists its values: "0, 0.5 .. 2" gives 0, 0.5, 1, 1.5 and 2, so len(v) is 5 and v[4] is
// 2. "0, 0.2 .. 0.9" stops at 0.8, which also gives 5 values. A vector definition fills from index
// 0 whatever the range starts at, so with i := 1 .. 3, "v[i] := i*10" puts 10 at v[0]. Prose
// before a product still gets a result, while "Total 5+3 =" shows none.
const NoteCase kStatementCases[] = {
    {"assignment then use", "x := 5\nx + 1 =", "x := 5\nx + 1 = 6.000000000"},
    {"number after an assignment", "x := 5\n3 =", "x := 5\n3 = 3.000000000"},
    {"assignment shown and stored",
     "x := 2*3 =\nx + 1 =", "x := 2*3 = 6.000000000\nx + 1 = 7.000000000"},
    {"sum shown and stored", "x := 2+3 =\nx =", "x := 2+3 = 5.000000000\nx = 5.000000000"},
    {"reassignment", "x := 1\nx := x + 1\nx =", "x := 1\nx := x + 1\nx = 2.000000000"},
    {"known name becomes a vector",
     "x := 1\nx := (4, 5)\nx[1] =", "x := 1\nx := (4, 5)\nx[1] = 5.000000000"},
    {"range and vector definition", "i := 1 .. 3\nv[i] := i*10\nv[0] =\nv[2] =",
     "i := 1 .. 3\nv[i] := i*10\nv[0] = 10.000000000\nv[2] = 30.000000000"},
    {"range with a step", "t := 0, 0.5 .. 2\nv[t] := t\nlen(v) =\nv[4] =",
     "t := 0, 0.5 .. 2\nv[t] := t\nlen(v) = 5.000000000\nv[4] = 2.000000000"},
    {"range count in extended precision", "t := 0, 0.2 .. 0.9\nw[t] := t\nlen(w) =",
     "t := 0, 0.2 .. 0.9\nw[t] := t\nlen(w) = 5.000000000"},
    {"range without blanks",
     "i := 1..3\nv[i] := i\nlen(v) =", "i := 1..3\nv[i] := i\nlen(v) = 3.000000000"},
    {"vector defined again", "i := 1 .. 3\nv := (7, 8)\nv[i] := 2*i\nv[2] =",
     "i := 1 .. 3\nv := (7, 8)\nv[i] := 2*i\nv[2] = 6.000000000"},
    {"squares",
     "i := 0 .. 4\nsq[i] := i*i\nsq[4] =", "i := 0 .. 4\nsq[i] := i*i\nsq[4] = 16.000000000"},
    {"cumulative sum", "i := 0 .. 4\nc[i] := sum(0, 4, i)\nc[4] =\nc[2] =",
     "i := 0 .. 4\nc[i] := sum(0, 4, i)\nc[4] = 10.000000000\nc[2] = 3.000000000"},
    {"prose then product", "Total 5*3 =", "Total 5*3 = 15.000000000"},
    {"prose then sum shows nothing", "Total 5+3 =", "Total 5+3 ="},
    {"prose with an equals sign", "Price = 3 Euro\n1+1=", "Price = 3 Euro\n1+1= 2.000000000"},
    {"prose with a colon", "Note: the end\n1+1=", "Note: the end\n1+1= 2.000000000"},
    {"formula after prose", "Result: 2+3 =", "Result: 2+3 = 5.000000000"},
    {"variable followed by a word is forgotten", "x := 1\nx y\nx =", "x := 1\nx y\nx ="},
    {"built-in followed by a word", "x := 1\nsin x\n2*x =", "x := 1\nsin x\n2*x = 2.000000000"},
    {"FIX line keeps the next name",
     "x := 1\nFIX(4, TRUE)\nx + 1 =", "x := 1\nFIX(4, TRUE)\nx + 1 = 2"},
    {"vector on the next line", "v := (1, 2, 3)\nv =\nnext",
     "v := (1, 2, 3)\nv =\n (1.000000000, 2.000000000, 3.000000000)next"},
    {"range values shown", "t := 0, 0.5 .. 1\nt =\n",
     "t := 0, 0.5 .. 1\nt =\n (0.000000000, 0.500000000, 1.000000000)"},
    {"assignment without a name", "(1) := 1 .. 5", "(1) :=Assignment without Name 1 .. 5"},
    {"word at a line end is prose", "The result is\n1+2=", "The result is\n1+2= 3.000000000"},
    {"equals of prose shows nothing",
     "x := 1\n=== notes ===\n1+1=", "x := 1\n=== notes ===\n1+1= 2.000000000"},
};
INSTANTIATE_TEST_SUITE_P(Table, Statements, ::testing::ValuesIn(kStatementCases), CaseName);

// Display covers the number formats set by FIX, SCI and ENG lines, the layout of vectors and
// matrices, and where a result or error text goes.
class Display : public ::testing::TestWithParam<NoteCase> {};
TEST_P(Display, Calculate) {
    EXPECT_EQ(Calculated(GetParam().note), GetParam().calculated);
}

// SCI(4, TRUE) shows 1234.5 as 1.235E+003 and trims 1000 to 1E+003. ENG(3, FALSE) keeps exponents
// to multiples of three, giving 12.346E3 and 50.000E-3. When a line end follows a vector result,
// the vector goes after it with a leading blank, five elements per row; at the very end of the
// note it stays on the "=" line. After "x := 1/0" the following "1+1=" gets no result.
const NoteCase kDisplayCases[] = {
    {"result at the very end", "1+2=", "1+2= 3.000000000"},
    {"result before a line end", "1+2=\n", "1+2= 3.000000000\n"},
    {"number typed after equals is skipped",
     "2*3 = 6\n1+1=", "2*3 = 6.000000000 6\n1+1= 2.000000000"},
    {"FIX with trimming", "FIX(4, TRUE)\n2.5 =\n1/3 =", "FIX(4, TRUE)\n2.5 = 2.5\n1/3 = 0.3333"},
    {"SCI", "SCI(4, TRUE)\n1234.5 =\n1000 =", "SCI(4, TRUE)\n1234.5 = 1.235E+003\n1000 = 1E+003"},
    {"ENG",
     "ENG(3, FALSE)\n12345.678 =\n0.05 =", "ENG(3, FALSE)\n12345.678 = 12.346E3\n0.05 = 50.000E-3"},
    {"seven elements wrap after five", "FIX(0, TRUE)\nv := (1, 2, 3, 4, 5, 6, 7)\nv =\n",
     "FIX(0, TRUE)\nv := (1, 2, 3, 4, 5, 6, 7)\nv =\n (1, 2, 3, 4, 5, \n6, 7)"},
    {"five elements", "FIX(0, TRUE)\nv := (1, 2, 3, 4, 5)\nv =\n",
     "FIX(0, TRUE)\nv := (1, 2, 3, 4, 5)\nv =\n (1, 2, 3, 4, 5)"},
    {"empty vector", "v := ()\nv =\n", "v := ()\nv =\n ()"},
    {"vector at the very end", "v := (1, 2)\nv =", "v := (1, 2)\nv = (1.000000000, 2.000000000)"},
    {"matrix over several lines", "FIX(0, TRUE)\nm := ((1, 2), (3, 4))\nm =\nx",
     "FIX(0, TRUE)\nm := ((1, 2), (3, 4))\nm = \n((1, 2),\n(3, 4))\n\nx"},
    {"complex result", "z := 1 - 2i\nz =", "z := 1 - 2i\nz = 1-2i"},
    {"element of a vector",
     "i := 1 .. 3\nv[i] := i*10\nv[0] =", "i := 1 .. 3\nv[i] := i*10\nv[0] = 10.000000000"},
    {"element of a matrix",
     "m := ((1, 2), (3, 4))\nm[1, 0] =", "m := ((1, 2), (3, 4))\nm[1, 0] = 3.000000000"},
    {"division by zero shown, calculation goes on",
     "1/0=\n1+1=", "1/0=Divide by 0\n1+1= 2.000000000"},
    {"engine error in an assignment stops", "x := 1/0\n1+1=", "x := 1/0\n1Divide by 0+1="},
    {"HEX has no visible effect", "HEX(255)\n1+1=", "HEX(255)\n1+1= 2.000000000"},
};
INSTANTIATE_TEST_SUITE_P(Table, Display, ::testing::ValuesIn(kDisplayCases), CaseName);

// Each row pins both the message and where it is inserted, which is where scanning had got to and
// not the start of the offending token. "FIX(-1, TRUE)" gets the message after the "-", and "y :=
// z + 1" gets it after the "+".
class Errors : public ::testing::TestWithParam<NoteCase> {};
TEST_P(Errors, Calculate) {
    EXPECT_EQ(Calculated(GetParam().note), GetParam().calculated);
}

// "Wrong Range" comes from a zero step, a step that cannot lead from start to end (5 .. 1), or a
// bound of 1E400, which is too large for a double. "1 .. 2000000" gives "Range too long". A line
// starting with "-" or a keyword cancels the calculation. A division by zero is reported in place
// of the range or index error that would otherwise follow.
const NoteCase kErrorCases[] = {
    {"unknown name", "y := z + 1", "y := z +Wrong Identifier 1"},
    {"missing parenthesis", "x := (1 + 2", "x := (1 + 2Right Paranthesis missing"},
    {"FIX without its second argument", "FIX(4)", "FIX(4)Wrong Argument List"},
    {"negative argument", "FIX(-1, TRUE)", "FIX(-Wrong Argument List1, TRUE)"},
    {"integer where a boolean belongs", "FIX(4, 1)", "FIX(4, 1Wrong Argument Type)"},
    {"variable as an argument", "d := 4\nFIX(d, TRUE)",
     "d := 4\nFIX(dConstant Argument expected, TRUE)"},
    {"boolean where an integer belongs", "HEX(TRUE)", "HEX(TRUEBoolean Argument not expected)"},
    {"string where an integer belongs", "HEX('a')", "HEX('a'String Argument not expected)"},
    {"minus at a line start cancels", "-2*3=", "- Calculation Canceled!2*3="},
    {"keyword at a line start cancels", "If x", "If Calculation Canceled! x"},
    {"step zero", "t := 0, 0 .. 5", "t := 0, 0 .. 5Wrong Range"},
    {"step of the wrong sign", "t := 5 .. 1", "t := 5 .. 1Wrong Range"},
    {"too many values", "t := 1 .. 2000000", "t := 1 .. 2000000Range too long"},
    {"infinite bound", "t := 1 .. 1E400", "t := 1 .. 1E400Wrong Range"},
    {"vector definition without :=", "i := 1 .. 3\nsq[i] =",
     "i := 1 .. 3\nsq[Vector Definition needs name[range] :=i] ="},
    {"bracket without a range", "sq[2] := 1", "sq[Vector Definition needs name[range] :=2] := 1"},
    {"logarithm of a negative number", "ln(-1) =", "ln(-1)Invalid floating point operation ="},
    {"singular matrix",
     "m := ((1, 2), (2, 4))\ninv(m) =", "m := ((1, 2), (2, 4))\ninv(m)gaussj: Singular Matrix ="},
    {"ragged matrix", "m := ((1, 2), (3))", "m := ((1, 2), (3))Matrix rows differ in length"},
    {"matrix row without parenthesis", "m := ((1, 2), 3)",
     "m := ((1, 2), 3Left Paranthesis missing)"},
    {"inverse of a non-square matrix", "m := ((1, 2, 3), (4, 5, 6))\ninv(m) =",
     "m := ((1, 2, 3), (4, 5, 6))\ninv(m)Matrix not square ="},
    {"matrix index out of range",
     "m := ((1, 2), (3, 4))\nm[2, 0] =", "m := ((1, 2), (3, 4))\nm[2,Index out of range 0] ="},
    {"engine error kept through the expression", "1/0 + 1 =", "1/0 + 1 =Divide by 0"},
    // The failed division left no value: its error, not a range or index error about
    // whatever lay on the engine, is what the note shows.
    {"division by zero in a range bound", "t := 1 .. 1/0 .. 5", "t := 1 .. 1/0 ..Divide by 0 5"},
    {"division by zero in an index", "v := (1, 2, 3)\nv[5/0] =",
     "v := (1, 2, 3)\nv[5/0]Divide by 0 ="},
    {"vector plus scalar", "v := (1, 2)\nv + 1 =", "v := (1, 2)\nv + 1 =Wrong Operand Type"},
    {"scalar times matrix",
     "m := ((1, 2), (3, 4))\n2*m =", "m := ((1, 2), (3, 4))\n2*m =Wrong Operand Type"},
    {"three-argument sum in an expression", "x := sum(1, 2, 3)",
     "x := sum(1,sum(from, to, expression) only in a Vector Definition 2, 3)"},
    {"variable without value", "x 5\ny := x + 1", "x 5\ny := xVariable without Value + 1"},
    {"five waiting operands", "1+(2+(3+(4+5)))=", "1+(2+(3+(4+5)Expression too complex))="},
};
INSTANTIATE_TEST_SUITE_P(Table, Errors, ::testing::ValuesIn(kErrorCases), CaseName);

} // namespace
// Calculates the same note twice with one parser. The second pass must leave the text exactly as
// the first did, so it neither adds the message again nor reports some other error from values the
// failed division left behind.
TEST(NoteLanguage, AFailedOperationLeavesNothingForTheNextCalculation) {
    // The second Calc once read the first one's leftovers as the range's start and
    // reported a wrong range instead of the division by zero.
    TMemoryNote note(Utf8ToUtf16("i := 0/0 .. 1/0 .. 5\n1+1 ="));
    // One parser is kept for both passes here, unlike Calculated, which makes a fresh one for each
    // note.
    TStrParser parser(&note);
    parser.Parse();
    const std::string first = Utf16ToUtf8(note.PlainText());
    // The message lands after the second "..", and "1+1 =" gets no result, matching the row where
    // an engine error in an assignment stops the note.
    EXPECT_EQ(first, "i := 0/0 .. 1/0 ..Divide by 0 5\n1+1 =");
    // This second pass reads the already calculated text, including the inserted "Divide by 0".
    parser.Parse();
    EXPECT_EQ(Utf16ToUtf8(note.PlainText()), first);
}

} // namespace zul::test
