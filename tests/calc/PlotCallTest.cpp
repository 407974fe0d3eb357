// Plot calls in a note: what is drawn for which arguments, where the picture goes, and
// that a later calculation replaces its own picture and nothing else.
#include "calc/PlotCall.h"

#include "calc/MemoryNote.h"
#include "calc/StrParser.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zul {
namespace {

std::u16string U(std::string_view s) {
    return std::u16string(s.begin(), s.end());
}

std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s)
        out += c == 0xFFFC ? '#' : c < 0x80 ? char(c) : '?';
    return out;
}

// The plot of the first picture in the note, or none.
const TPlotDescription* FirstPlot(const TMemoryNote& note) {
    for (int pos = 0; pos < note.Length(); ++pos)
        if (const TNotePicture* p = note.PictureAt(pos))
            return static_cast<const TPlotDescription*>(p->Data.get());
    return nullptr;
}

int PictureCount(const TMemoryNote& note) {
    int n = 0;
    for (int pos = 0; pos < note.Length(); ++pos)
        n += note.IsObjectAt(pos) ? 1 : 0;
    return n;
}

std::string Calculated(TMemoryNote& note) {
    TStrParser parser(&note);
    parser.Parse();
    return Narrow(note.PlainText());
}

constexpr std::string_view kData = "x := 0, 0.5 .. 2\n"
                                   "y[x] := x*x\n"
                                   "z[x] := 2*x\n"
                                   "v := (1, 4, 9, 16, 25)\n"
                                   "w := (1, 2, 3)\n"
                                   "a := ((0, 0, 1, 1), (1, 1, 2, 0))\n"
                                   "b := ((0, 0, 1), (1, 1, 2))\n";

struct PlotCase {
    const char* name;
    const char* call;
    // Expected: number of series, their kinds and titles, the axis titles, the legend, the
    // points of the first series (as "x,y;" pairs) or arrows ("x0,y0>x1,y1;").
    std::size_t series;
    const char* titles; // "Y" or "Y|Z"
    const char* left;
    const char* bottom;
    bool legend;
    const char* first;
};

std::string Points(const TPlotSeries& s) {
    std::string out;
    const auto num = [](double d) {
        std::string t = std::to_string(d);
        t.erase(t.find_last_not_of('0') + 1);
        if (t.back() == '.')
            t.pop_back();
        return t;
    };
    for (const TPlotPoint& p : s.Points)
        out += num(p.x) + "," + num(p.y) + ";";
    for (const TPlotArrow& a : s.Arrows)
        out += num(a.From.x) + "," + num(a.From.y) + ">" + num(a.To.x) + "," + num(a.To.y) + ";";
    return out;
}

const PlotCase kPlots[] = {
    {"pair of range and vector", "plot([x, y])", 1, "Y", "Y", "X", false,
     "0,0;0.5,0.25;1,1;1.5,2.25;2,4;"},
    {"two pairs show the legend", "plot([x, y], [x, z])", 2, "Y|Z", "Z", "X", true,
     "0,0;0.5,0.25;1,1;1.5,2.25;2,4;"},
    {"bare vector against its index", "plot(v)", 1, "V", "V", "", false, "0,1;1,4;2,9;3,16;4,25;"},
    {"bare range against its index", "plot(x)", 1, "X", "X", "", false, "0,0;1,0.5;2,1;3,1.5;4,2;"},
    {"pair without the opening bracket", "plot(x, y])", 1, "Y", "Y", "X", false,
     "0,0;0.5,0.25;1,1;1.5,2.25;2,4;"},
    {"mismatched lengths draw the common prefix", "plot([x, w])", 1, "W", "W", "X", false,
     "0,1;0.5,2;1,3;"},
    {"arrows from a 4-column matrix", "plot(a)", 1, "", "", "A", false, "0,0>1,1;1,1>2,0;"},
    {"a bare name after a pair is drawn against its index", "plot([x, z], w)", 2, "Z|W", "W", "X",
     true, "0,0;0.5,1;1,2;1.5,3;2,4;"},
};

void PrintTo(const PlotCase& c, std::ostream* os) {
    *os << c.name;
}

class PlotTest : public testing::TestWithParam<PlotCase> {};

TEST_P(PlotTest, DrawsWhatTheArgumentsSay) {
    const PlotCase& c = GetParam();
    TMemoryNote note(U(std::string(kData) + c.call + "\nlast := 1\nlast =\n"));
    note.SetSize(500, 300);
    const std::string text = Calculated(note);
    // The picture sits at the start of the line after the call, on a line of its own, and
    // the calculation goes on after it.
    EXPECT_NE(text.find(std::string(c.call) + "\n#\nlast := 1\nlast = 1.0"), std::string::npos)
        << text;
    ASSERT_EQ(PictureCount(note), 1);
    const TPlotDescription* plot = FirstPlot(note);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->Width, 450);
    EXPECT_EQ(plot->Height, 150);
    ASSERT_EQ(plot->Series.size(), c.series);
    std::string titles;
    for (const TPlotSeries& s : plot->Series) {
        if (!titles.empty())
            titles += '|';
        titles += Narrow(s.Title);
    }
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(Narrow(plot->LeftAxisTitle), c.left);
    EXPECT_EQ(Narrow(plot->BottomAxisTitle), c.bottom);
    EXPECT_EQ(plot->Legend, c.legend);
    EXPECT_EQ(Points(plot->Series[0]), c.first);
}

INSTANTIATE_TEST_SUITE_P(PlotCall, PlotTest, testing::ValuesIn(kPlots), [](const auto& info) {
    std::string s = info.param.name;
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return s;
});

struct NoPlotCase {
    const char* name;
    const char* call;
};

const NoPlotCase kNoPlots[] = {
    {"plot without parenthesis", "plot"},
    {"unclosed call", "plot(v"},
    {"three-column matrix", "plot(b)"},
    {"second bare name needs a closing bracket", "plot(y, z)"},
    {"pair not closed before the next pair", "plot(y, [x, z])"},
    {"name that names nothing", "plot([x, nothing])"},
    {"bracket around one name", "plot([v])"},
    {"number argument", "plot(3)"},
};

void PrintTo(const NoPlotCase& c, std::ostream* os) {
    *os << c.name;
}

class NoPlotTest : public testing::TestWithParam<NoPlotCase> {};

TEST_P(NoPlotTest, DrawsNothing) {
    TMemoryNote note(U(std::string(kData) + GetParam().call + "\n"));
    const std::string before = Narrow(note.PlainText());
    Calculated(note);
    EXPECT_EQ(PictureCount(note), 0) << Narrow(note.PlainText());
}

INSTANTIATE_TEST_SUITE_P(PlotCall, NoPlotTest, testing::ValuesIn(kNoPlots), [](const auto& info) {
    std::string s = info.param.name;
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return s;
});

TEST(PlotCall, ASecondCalculationReplacesThePictureInPlace) {
    TMemoryNote note(U(std::string(kData) + "plot([x, y])\nv =\nw := v\n"));
    const std::string first = Calculated(note);
    const std::string second = Calculated(note);
    EXPECT_EQ(second, first);
    EXPECT_EQ(PictureCount(note), 1);
    // The line after the plot is still calculated from the second Calc on: the picture
    // reads as a blank.
    EXPECT_NE(
        second.find("plot([x, y])\n#\nv =\n (1.000000000, 4.000000000, 9.000000000, 16.000000000, "
                    "25.000000000)w := v"),
        std::string::npos)
        << second;
}

// Where the pictures go when the call's line goes on after the ")": the text after the call
// is never split (a picture once landed inside "2.5", and the next Calc read "2" and ".5").
struct PlacementCase {
    const char* name;
    const char* lines;      // after kData
    const char* calculated; // how the note ends after Calc, pictures as "#"
};

const PlacementCase kPlacements[] = {
    {"text_after_the_call", "plot(v)2.5 + x\nw =\n",
     "plot(v)2.5 + x\n#\nw =\n (1.000000000, 2.000000000, 3.000000000)"},
    {"result_after_the_call", "plot(v) 1+1 =\nq := 3\nq =\n",
     "plot(v) 1+1 = 2.000000000\n#\nq := 3\nq = 3.000000000\n"},
    {"vector_shown_after_the_call", "plot(v) w =\nq := 3\nq =\n",
     "plot(v) w =\n (1.000000000, 2.000000000, 3.000000000)#\nq := 3\nq = 3.000000000\n"},
    {"two_calls_on_one_line", "plot(v) plot(w)\nq := 3\nq =\n",
     "plot(v) plot(w)\n#\n#\nq := 3\nq = 3.000000000\n"},
    {"text_after_a_call_on_the_last_line", "plot(v) q := 3", "plot(v) q := 3\n#\n"},
    {"error_after_a_call_on_the_last_line", "plot(v) q := (1,",
     "plot(v) q := (1,Right Paranthesis missing\n#\n"},
};

class PlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, PicturesGoBelowTheCallsLineAndStayThere) {
    const PlacementCase& c = GetParam();
    TMemoryNote note(U(std::string(kData) + c.lines));
    const std::string first = Calculated(note);
    const std::string expected = c.calculated;
    ASSERT_GE(first.size(), expected.size()) << first;
    EXPECT_EQ(first.substr(first.size() - expected.size()), expected) << first;
    // A second Calc writes the same note, each picture replaced where it stands.
    EXPECT_EQ(Calculated(note), first);
}

INSTANTIATE_TEST_SUITE_P(PlotCall, PlacementTest, testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlotCall, TwoCallsOnOneLineKeepTheirOrder) {
    TMemoryNote note(U(std::string(kData) + "plot(v) plot(w)\n"));
    for (int round = 0; round < 2; ++round) {
        Calculated(note);
        std::vector<std::size_t> sizes;
        for (int pos = 0; pos < note.Length(); ++pos)
            if (const TNotePicture* p = note.PictureAt(pos))
                sizes.push_back(static_cast<const TPlotDescription*>(p->Data.get())
                                    ->Series.at(0)
                                    .Points.size());
        EXPECT_EQ(sizes, (std::vector<std::size_t>{5, 3})) << "round " << round;
    }
}

TEST(PlotCall, CalculatedOnTheLastLineGetsALineOfItsOwn) {
    TMemoryNote note(U(std::string(kData) + "plot(v)"));
    const std::string first = Calculated(note);
    EXPECT_EQ(first.substr(first.size() - 10), "plot(v)\n#\n");
    EXPECT_EQ(Calculated(note), first);
    EXPECT_EQ(PictureCount(note), 1);
}

TEST(PlotCall, NeverRemovesTheUsersPictureOrText) {
    // A picture the user put where the plot goes stays, and so does a typed character.
    TMemoryNote note(U(std::string(kData) + "plot(v)\nx\n"));
    const int userPos = note.Length() - 2; // the "x" of the last line
    TNotePicture user{10, 10, "png", nullptr, false};
    note.InsertPicture(userPos, user); // "#x" on the last line
    Calculated(note);
    EXPECT_NE(Narrow(note.PlainText()).find("plot(v)\n#\n#x\n"), std::string::npos)
        << Narrow(note.PlainText());
    EXPECT_EQ(PictureCount(note), 2);
    Calculated(note);
    EXPECT_NE(Narrow(note.PlainText()).find("plot(v)\n#\n#x\n"), std::string::npos)
        << Narrow(note.PlainText());
    EXPECT_EQ(PictureCount(note), 2);
    // The user's picture is still the user's.
    int users = 0;
    for (int pos = 0; pos < note.Length(); ++pos)
        if (note.IsObjectAt(pos) && !note.IsCalculatedPictureAt(pos))
            ++users;
    EXPECT_EQ(users, 1);
}

TEST(PlotCall, ReplacingKeepsTheTextWhenTheLineEndWasRemoved) {
    TMemoryNote note(U(std::string(kData) + "plot(v)\nw =\n"));
    Calculated(note);
    // The user joins the picture's line with the next one.
    const std::string text = Narrow(note.PlainText());
    const int picture = int(text.find('#'));
    ASSERT_EQ(note.CharAt(picture + 1), u'\n');
    note.DeleteRange(picture + 1, 1);
    const std::string again = Calculated(note);
    EXPECT_NE(again.find("plot(v)\n#\nw =\n (1.000000000, 2.0"), std::string::npos) << again;
    EXPECT_EQ(PictureCount(note), 1);
}

TEST(PlotCall, RangeValuesNeverExceedTheirCount) {
    // 0, 0.1 .. 0.3 adds 0.1 three times and ends a hair above 0.3: still 4 values.
    TRangeData r{0, 0.3, 0.1, 0, 4};
    const std::vector<double> v = TPlotCall::RangeValues(r);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[3], 0.3, 1e-12);
    EXPECT_TRUE(TPlotCall::RangeValues(TRangeData{1, 0, 1, 0, 0}).empty());
}

} // namespace
} // namespace zul
