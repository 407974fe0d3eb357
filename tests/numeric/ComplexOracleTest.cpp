// The elementary functions of the value type against values computed once by Python's cmath
// (tests/data/numeric/make_oracle.py, which also explains the sides taken on branch cuts).

#include "numeric/ComplexData.h"

#include <cmath>
#include <complex>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

namespace zul {
namespace {

using Fn = void (TComplexData::*)();

const std::map<std::string, Fn>& Functions() {
    static const std::map<std::string, Fn> functions = {
        {"exp", &TComplexData::DoExp},         {"ln", &TComplexData::DoLn},
        {"log10", &TComplexData::DoLog10},     {"log2", &TComplexData::DoLog2},
        {"sqrt", &TComplexData::DoSqrt},       {"sqr", &TComplexData::DoSqr},
        {"sin", &TComplexData::DoSin},         {"cos", &TComplexData::DoCos},
        {"tan", &TComplexData::DoTan},         {"cot", &TComplexData::DoCot},
        {"csc", &TComplexData::DoCsc},         {"sec", &TComplexData::DoSec},
        {"arcsin", &TComplexData::DoArcSin},   {"arccos", &TComplexData::DoArcCos},
        {"arctan", &TComplexData::DoArcTan},   {"arccot", &TComplexData::DoArcCot},
        {"arccsc", &TComplexData::DoArcCsc},   {"arcsec", &TComplexData::DoArcSec},
        {"sinh", &TComplexData::DoSinH},       {"cosh", &TComplexData::DoCosH},
        {"tanh", &TComplexData::DoTanH},       {"coth", &TComplexData::DoCotH},
        {"csch", &TComplexData::DoCscH},       {"sech", &TComplexData::DoSecH},
        {"arcsinh", &TComplexData::DoArcSinH}, {"arccosh", &TComplexData::DoArcCosH},
        {"arctanh", &TComplexData::DoArcTanH}, {"arccoth", &TComplexData::DoArcCotH},
        {"arccsch", &TComplexData::DoArcCscH}, {"arcsech", &TComplexData::DoArcSecH},
    };
    return functions;
}

TEST(ComplexOracle, ElementaryFunctionsMatchCmath) {
    std::ifstream in(ZUL_TEST_DATA_DIR "/numeric/complex_oracle.txt");
    ASSERT_TRUE(in) << "fixture missing";
    std::string line;
    int checked = 0;
    std::map<std::string, int> perFunction;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name;
        double re = 0, im = 0, wantRe = 0, wantIm = 0;
        fields >> name >> re >> im >> wantRe >> wantIm;
        ASSERT_FALSE(fields.fail()) << line;
        const auto fn = Functions().find(name);
        ASSERT_NE(fn, Functions().end()) << line;

        TComplexData z(re, im);
        try {
            (z.*(fn->second))();
        } catch (const NumericError& e) {
            ADD_FAILURE() << line << ": " << e.what();
            continue;
        }
        // Step-by-step rounding of the composite formulas costs a few digits near the cuts and
        // poles; parts within 1E-12 of zero are stored as zero.
        const double tolerance = 1e-13 + 1e-12 * std::abs(std::complex<double>(wantRe, wantIm));
        EXPECT_NEAR(z.Real(), wantRe, tolerance) << line;
        EXPECT_NEAR(z.Imaginary(), wantIm, tolerance) << line;
        ++checked;
        ++perFunction[name];
    }
    // The fixture must have been read, every function in it.
    EXPECT_EQ(perFunction.size(), Functions().size());
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace zul
