// Notes no one would write by hand but anyone can paste: deep nesting, giant lists and
// ranges, endless lines, stray characters, floods of names and statements. Each must end
// with a clear error or a sound result, in time and memory that follow from its size.
#include "calc/MemoryNote.h"
#include "calc/StrParser.h"
#include "util/Utf8.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace zul::test {
namespace {

std::string Repeat(const std::string& piece, int count) {
    std::string out;
    out.reserve(piece.size() * std::size_t(count));
    for (int k = 0; k < count; ++k)
        out += piece;
    return out;
}

// "n", padded with "_" to width characters, then k.
std::string Name(int k, int width) {
    std::string name = "n";
    name += std::to_string(k);
    name.insert(1, std::size_t(std::max(0, width - int(name.size()))), '_');
    return name;
}

// n0 := 0, n1 := 1, ...: every name distinct.
std::string ManyNames(int count, int width) {
    std::string note;
    for (int k = 0; k < count; ++k)
        note += Name(k, width) + " := " + std::to_string(k) + "\n";
    return note;
}

// c is a column of n twos, r a row of n threes, p := c*r.
std::string ColumnTimesRow(int n) {
    return "c := (" + Repeat("(2), ", n - 1) + "(2))\nr := ((" + Repeat("3, ", n - 1) +
           "3))\np := c*r\n";
}

struct HostileNote {
    const char* name;
    std::function<std::string()> note;
    const char* stop; // the message the calculation stopped with; empty: it ran to the end
    const char* tail; // how the calculated note ends
};

const HostileNote kNotes[] = {
    {"parentheses_nested_100000_deep_in_an_assignment",
     [] { return "x := " + Repeat("(", 100000) + "1" + Repeat(")", 100000) + " ="; },
     "Expression nested too deeply", ""},
    {"parentheses_nested_100000_deep_at_the_start_of_a_statement",
     [] { return Repeat("(", 100000) + "1" + Repeat(")", 100000) + " ="; },
     "Expression nested too deeply", ""},
    {"list_literal_of_1000000_elements",
     [] { return "v := (" + Repeat("1, ", 999999) + "1)\nlen(v) =\nsum(v) ="; }, "",
     "len(v) = 1000000.000000000\nsum(v) = 1000000.000000000"},
    {"list_literal_one_element_too_long",
     [] { return "v := (" + Repeat("1, ", 1000000) + "1)\nlen(v) ="; }, "List too long", ""},
    {"range_of_10_to_the_12_values_in_a_vector_definition",
     [] { return std::string("i := 1 .. 1E12\nv[i] := i*i\nv ="); }, "Range too long", ""},
    {"fine_range_of_10_to_the_12_values",
     [] { return std::string("t := 0, 1E-6 .. 1E6\ny[t] := t\ny ="); }, "Range too long", ""},
    {"cumulative_sum_over_10_to_the_12_values",
     [] { return std::string("i := 1 .. 3\nv[i] := sum(1, 1E12, i)\nv ="); }, "Range too long", ""},
    {"range_of_the_largest_count_allowed",
     [] { return std::string("i := 1 .. 1000000\nv[i] := i\nsum(v) =\nlen(v) ="); }, "",
     "sum(v) = 500000500000.000000000\nlen(v) = 1000000.000000000"},
    {"range_with_step_0", [] { return std::string("i := 1, 1 .. 5\ni ="); }, "Wrong Range", ""},
    {"range_with_the_wrong_sign", [] { return std::string("i := 1, 2 .. -5\ni ="); }, "Wrong Range",
     ""},
    {"range_downwards_without_a_step", [] { return std::string("i := 5 .. 1\ni ="); },
     "Wrong Range", ""},
    {"range_to_infinity", [] { return std::string("i := 0 .. 1E400\ni ="); }, "Wrong Range", ""},
    {"line_of_10_megabytes", [] { return "x := 1" + Repeat("+1", 5000000) + " ="; }, "",
     " = 5000001.000000000"},
    {"name_of_10_megabytes",
     [] { return std::string("x").append(Repeat("y", 10000000)).append(" := 1\n1+1 ="); },
     "Name too long", ""},
    {"lone_dollar", [] { return std::string("$"); }, "", "$"},
    {"dollar_as_a_value", [] { return std::string("x := $\n1+1 ="); }, "Wrong Identifier", ""},
    {"dollar_before_equals", [] { return std::string("$ =\n1+1 ="); }, "",
     "$ =\n1+1 = 2.000000000"},
    {"unterminated_brace_comment", [] { return std::string("x := 1 { open\nx ="); }, "",
     "x := 1 { open\nx ="},
    {"unterminated_paren_comment", [] { return std::string("x := 2 (* open **)\nx ="); }, "",
     "x := 2 (* open **)\nx ="},
    {"unterminated_string", [] { return std::string("x := 'open\n1+1 ="); }, "Error in Expression",
     ""},
    // Found by fuzzing: a look-ahead for "name[range] :=" that found none was taken for
    // progress, and the statement was read again forever.
    {"constant_before_a_bracket", [] { return std::string("FALSE[\n1+1 ="); },
     "Calculation Canceled!", "FALSE[ Calculation Canceled!\n1+1 ="},
    {"constant_indexed_by_a_name", [] { return std::string("TRUE[i] := 1\n1+1 ="); },
     "Calculation Canceled!", "\n1+1 ="},
    // Found by fuzzing: a vector defined from its own sum adds all its elements once per
    // element, 10^12 additions for a range of a million values.
    {"vector_defined_from_its_own_sum",
     [] { return std::string("i := 1 .. 1000000\nf[i] := sum(f) + 1\nf[3] ="); },
     "Calculation too long", ""},
    {"vector_defined_from_its_own_sum_over_a_small_range",
     [] { return std::string("i := 1 .. 10\nf[i] := sum(f) + 1\nf[9] ="); }, "",
     "f[9] = 512.000000000"},
    {"whole_vector_in_every_element",
     [] { return std::string("i := 1 .. 1000000\nv[i] := i\nw[i] := sum(v)\nw[3] ="); },
     "Calculation too long", ""},
    {"range_of_a_million_values_shown_again_and_again",
     [] { return "i := 1 .. 1000000\n" + Repeat("i =\n", 100); }, "Calculation too long", ""},
    // A column times a row: a note of 200 KB asked for 400 million elements (19 GB).
    {"column_of_20000_times_a_row_of_20000",
     [] { return ColumnTimesRow(20000) + "p[1, 1] ="; }, "Calculation too long", ""},
    {"column_of_1000_times_a_row_of_1000",
     [] { return ColumnTimesRow(1000) + "p[999, 999] ="; }, "", "p[999, 999] = 6.000000000"},
    {"20000_distinct_names", [] { return ManyNames(20000, 0) + "n0 + n19999 ="; }, "",
     "n0 + n19999 = 19999.000000000"},
    {"3000_distinct_names_of_1000_characters",
     [] { return ManyNames(3000, 1000) + Name(0, 1000) + " + " + Name(2999, 1000) + " ="; }, "",
     " = 2999.000000000"},
    {"100000_statements", [] { return "x := 0\n" + Repeat("x := x + 1\n", 100000) + "x ="; }, "",
     "\nx = 100000.000000000"},
    {"100000_results", [] { return Repeat("1+1 =\n", 100000) + "3 ="; }, "",
     "1+1 = 2.000000000\n3 = 3.000000000"},
};

void PrintTo(const HostileNote& c, std::ostream* os) {
    *os << c.name;
}

class HostileInput : public ::testing::TestWithParam<HostileNote> {};

TEST_P(HostileInput, EndsWithAClearErrorOrASoundResult) {
    const HostileNote& c = GetParam();
    const std::string note = c.note();
    TMemoryNote n(Utf8ToUtf16(note));
    TStrParser p(&n);
    p.Parse();
    EXPECT_EQ(n.UpdateDepth(), 0);
    EXPECT_EQ(p.Stopped() ? p.StopMessage() : std::string(), c.stop);
    const std::string out = Utf16ToUtf8(n.PlainText());
    const std::string tail = c.tail;
    const std::string end = out.substr(out.size() - std::min(out.size(), std::size_t(200)));
    EXPECT_TRUE(out.ends_with(tail)) << "the note ends with: " << end;
    if (p.Stopped()) {
        EXPECT_NE(out.find(c.stop), std::string::npos) << "the error is not in the note";
    }
    // Clear Results gives the note back as it was written.
    p.ClearResults();
    EXPECT_TRUE(n.PlainText() == Utf8ToUtf16(note));
}

INSTANTIATE_TEST_SUITE_P(Notes, HostileInput, ::testing::ValuesIn(kNotes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zul::test
