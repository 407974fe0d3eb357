/*
 * Checks the array and matrix helpers built on the complex variant. It covers plain assignment
 * sharing storage while the copy functions do not, and how matrices are created, filled and
 * padded. It also checks that products and Gauss-Jordan inversion give exactly the expected
 * values. Two helpers turn nested double lists into matrices of complex values and compare a
 * result against such a list. Several tests run the same input twice, once with complex elements
 * only and once with a plain real, integer or string mixed in, and require bit-identical results
 * from the two paths.
 */
#include "numeric/ComplexArrays.h"

#include "numeric/ComplexVariant.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zul {
namespace {

using Rows = std::vector<std::vector<double>>;

// Builds each row as a fresh array, so rows never share storage. Every element becomes a complex
// value, so matrices made here take the complex-only path unless a test later swaps an element for
// another variant kind.
TComplexMatrix Make(const Rows& rows) {
    TComplexMatrix m(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        m[i] = TComplexArray(rows[i].size());
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            m[i][j] = ComplexValue(rows[i][j]);
    }
    return m;
}

// Asserts the row and column counts before reading elements, so a refused or short result stops
// the test instead of being indexed past its end. Every imaginary part must be exactly zero, so
// only real-valued expectations can be passed.
void ExpectMatrix(const TComplexMatrix& m, const Rows& want, double tol = 1e-12) {
    ASSERT_EQ(m.Rows(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(m[i].size(), want[i].size());
        for (std::size_t j = 0; j < want[i].size(); ++j) {
            EXPECT_NEAR(m[i][j].ToReal(), want[i][j], tol) << i << "," << j;
            EXPECT_EQ(m[i][j].ToImaginary(), 0) << i << "," << j;
        }
    }
}

// v and shared alias one buffer, so the write through shared shows in v. The results of CopyVector
// and CopyMatrix are then changed in place and must leave their sources untouched.
TEST(ComplexArrays, AssignmentSharesCopyDoesNot) {
    TComplexArray v{ComplexValue(1), ComplexValue(2)};
    TComplexArray shared = v;
    shared[0] = ComplexValue(9);
    EXPECT_EQ(v[0].ToReal(), 9);
    TComplexArray copy = CopyVector(v);
    copy[1].ComplexData().DoNegate();
    EXPECT_EQ(v[1].ToReal(), 2);

    TComplexMatrix m = Make({{1, 2}, {3, 4}});
    TComplexMatrix copyM = CopyMatrix(m);
    copyM[0][0].ComplexData().DoSin();
    EXPECT_EQ(m[0][0].ToReal(), 1);
    TComplexMatrix sharedM = m;
    sharedM[1][1] = ComplexValue(7);
    EXPECT_EQ(m[1][1].ToReal(), 7);
}

// SetLength on a shared array detaches it first, so growing other leaves v at one element and
// later writes to other never reach v.
TEST(ComplexArrays, SetLengthUnsharesFirst) {
    TComplexArray v{ComplexValue(1)};
    TComplexArray other = v;
    other.SetLength(2);
    EXPECT_EQ(v.size(), 1u);
    other[0] = ComplexValue(5);
    EXPECT_EQ(v[0].ToReal(), 1);
    // Appending an element taken from the same array must yield [1, 1].
    v.Append(v[0]);
    EXPECT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].ToReal(), 1);
}

TEST(ComplexArrays, NewFillAndShape) {
    // NewMatrix takes the column count first: (3, 2) gives 2 rows of 3 columns.
    TComplexMatrix m = NewMatrix(3, 2, ComplexValue(1, 1));
    ASSERT_EQ(m.Rows(), 2u);
    ASSERT_EQ(m.Cols(), 3u);
    FillMatrix(m, Variant(0));
    // After filling with the integer 0, elements keep the integer kind instead of becoming
    // complex.
    EXPECT_TRUE(m[1][2].IsInt64());
    // Negative counts yield an empty matrix rather than raising.
    EXPECT_TRUE(NewMatrix(-1, -5, Variant()).empty());

    TComplexMatrix ragged = Make({{1, 2, 3}, {4}});
    // CopyMatrixShape pads every row to the widest row's length, 3 here. It keeps existing values,
    // so shape[1][0] is still 4, and leaves the new slots as empty variants.
    TComplexMatrix shape = CopyMatrixShape(ragged);
    ASSERT_EQ(shape[1].size(), 3u);
    EXPECT_EQ(shape[1][0].ToReal(), 4);
    EXPECT_TRUE(shape[1][2].IsEmpty());
}

TEST(ComplexArrays, VectorToReals) {
    TComplexArray v{ComplexValue(1, 2), Variant(3.0), Variant(4)};
    // Only real parts are kept: 1+2i gives 1, and the real and integer variants convert to 3 and
    // 4.
    EXPECT_EQ(VectorToReals(v), (TDoubleArray{1, 3, 4}));
}

TEST(ComplexArrays, MatrixProduct) {
    // Row-by-column sums: 1*5+2*7=19, 1*6+2*8=22, 3*5+4*7=43, 3*6+4*8=50.
    ExpectMatrix(MatrixProduct(Make({{1, 2}, {3, 4}}), Make({{5, 6}, {7, 8}})),
                 {{19, 22}, {43, 50}});
    // A 2x2 times a 2x3 gives a 2x3; the last column is 1*2+2*3=8 and 3*2+4*3=18.
    ExpectMatrix(MatrixProduct(Make({{1, 2}, {3, 4}}), Make({{1, 0, 2}, {0, 1, 3}})),
                 {{1, 2, 8}, {3, 4, 18}});
    struct Refused {
        const char* name;
        Rows a, b;
    };
    // Each pair is refused with an empty result rather than an exception: mismatched inner sizes,
    // an empty operand or a ragged operand.
    const Refused refused[] = {
        {"2x3 times 2x3", {{1, 2, 3}, {4, 5, 6}}, {{1, 2, 3}, {4, 5, 6}}},
        {"empty left", {}, {{1}}},
        {"empty right", {{1}}, {}},
        {"ragged left", {{1, 2}, {3}}, {{1}, {2}}},
        {"ragged right", {{1, 2}}, {{1, 2}, {3}}},
    };
    for (const Refused& r : refused)
        EXPECT_TRUE(MatrixProduct(Make(r.a), Make(r.b)).empty()) << r.name;
}

TEST(ComplexArrays, MatrixVectorProduct) {
    // Multiplying by a ones vector sums each row: 1+2=3 and 3+4=7.
    TComplexArray r =
        MatrixVectorProduct(Make({{1, 2}, {3, 4}}), {ComplexValue(1), ComplexValue(1)});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].ToReal(), 3);
    EXPECT_EQ(r[1].ToReal(), 7);
    EXPECT_TRUE(r[0].IsComplex());
    // A vector longer than the column count, a ragged matrix and an empty matrix each give an
    // empty result.
    EXPECT_TRUE(MatrixVectorProduct(Make({{1, 2}, {3, 4}}),
                                    {ComplexValue(1), ComplexValue(1), ComplexValue(1)})
                    .empty());
    EXPECT_TRUE(
        MatrixVectorProduct(Make({{1, 2}, {3}}), {ComplexValue(1), ComplexValue(1)}).empty());
    EXPECT_TRUE(MatrixVectorProduct(TComplexMatrix(), {}).empty());
}

TEST(ComplexArrays, InvertMatrix) {
    struct Case {
        const char* name;
        Rows a, inverse;
    };
    // For example [[4,7],[2,6]] has determinant 4*6-7*2=10, so its inverse is [[6,-7],[-2,4]]/10.
    const Case cases[] = {
        {"2x2", {{4, 7}, {2, 6}}, {{0.6, -0.7}, {-0.2, 0.4}}},
        {"row exchange", {{0, 1}, {1, 0}}, {{0, 1}, {1, 0}}},
        {"1x1", {{2}}, {{0.5}}},
        {"identity", {{1, 0}, {0, 1}}, {{1, 0}, {0, 1}}},
        {"3x3",
         {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}},
         {{0.75, 0.5, 0.25}, {0.5, 1, 0.5}, {0.25, 0.5, 0.75}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TComplexMatrix a = Make(c.a);
        TComplexMatrix r = InvertMatrix(a);
        EXPECT_TRUE(r.SharesStorageWith(a)); // in place
        ExpectMatrix(r, c.inverse);
    }
}

TEST(ComplexArrays, InvertMatrixFailures) {
    struct Case {
        const char* name;
        TComplexMatrix a;
        const char* message;
    };
    // Each case must raise GeneralError, and the message tells a singular matrix from a non-square
    // one; a ragged matrix is reported as not square.
    const Case cases[] = {
        {"singular", Make({{1, 2}, {2, 4}}), "gaussj: Singular Matrix"},
        {"zero", Make({{0, 0}, {0, 0}}), "gaussj: Singular Matrix"},
        {"imaginary pivots",
         TComplexMatrix{{ComplexValue(0, 1), ComplexValue(0)},
                        {ComplexValue(0), ComplexValue(0, 1)}},
         "gaussj: Singular Matrix"},
        {"not square", Make({{1, 2, 3}, {4, 5, 6}}), "gaussj: Matrix is not square"},
        {"ragged", Make({{1, 2}, {3}}), "gaussj: Matrix is not square"},
    };
    for (const Case& c : cases) {
        try {
            InvertMatrix(c.a);
            // Reaching this line means no exception was thrown, which fails the case.
            ADD_FAILURE() << c.name;
        } catch (const GeneralError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
    // Passes the pivot test (1E-11 > 1E-15) but its square is not above 1E-20.
    EXPECT_THROW(InvertMatrix(Make({{1e-11}})), ZeroDivideError);
}

TEST(ComplexArrays, GaussJordanSolvesRightHandSide) {
    TComplexMatrix a = Make({{2, 1}, {1, 3}});
    TComplexMatrix b = Make({{3}, {5}}); // x = 0.8, y = 1.4
    // GaussJordan works in place on both arguments: b becomes the solution and a its inverse.
    // [[2,1],[1,3]] has determinant 5, so the inverse is [[3,-1],[-1,2]]/5.
    GaussJordan(a, b);
    ExpectMatrix(b, {{0.8}, {1.4}});
    ExpectMatrix(a, {{0.6, -0.2}, {-0.2, 0.4}});
    // A right-hand side with more rows than a raises GeneralError.
    EXPECT_THROW(GaussJordan(Make({{1, 0}, {0, 1}}), Make({{1}, {2}, {3}})), GeneralError);
}

TEST(ComplexArrays, ComplexInverse) {
    // [[1, i], [0, 1]]^-1 = [[1, -i], [0, 1]]
    TComplexMatrix a{{ComplexValue(1), ComplexValue(0, 1)}, {ComplexValue(0), ComplexValue(1)}};
    // Inverted in place, so a itself holds the result checked below.
    InvertMatrix(a);
    EXPECT_TRUE(a[0][0].ComplexData().Equals(1, 0));
    EXPECT_TRUE(a[0][1].ComplexData().Equals(0, -1));
    EXPECT_TRUE(a[1][0].ComplexData().Equals(0, 0));
    EXPECT_TRUE(a[1][1].ComplexData().Equals(1, 0));
}

TEST(ComplexArrays, PivotTiesGoToTheLastCandidate) {
    // All four candidates of [[1, 1], [1, 1]] tie. Taking the last one, (1, 1), eliminates row
    // 0 into (0, -1); the second step then finds only that 0 and fails. Taking the first one
    // would leave [[1, 1], [-1, 0]] instead. The failure leaves the matrix as far as it got.
    for (const bool complexElements : {true, false}) {
        TComplexMatrix a = Make({{1, 1}, {1, 1}});
        if (!complexElements)
            a[0][0] = Variant(1); // an integer element takes the general path
        // Both element kinds must fail at the same step and leave the same partial state.
        EXPECT_THROW(InvertMatrix(a), GeneralError);
        ExpectMatrix(a, {{0, -1}, {1, 1}});
    }
}

TEST(ComplexArrays, GeneralAndComplexPathsAgreeToTheBit) {
    // The same matrix once with complex elements only and once with one plain real, one
    // integer and one string among them: the inverses must be identical.
    const Rows rows = {{4, -2, 1, 0.5}, {3, 6, -4, 2}, {2, 1, 8, -1}, {0.25, -3, 2, 5}};
    TComplexMatrix allComplex = Make(rows);
    // One imaginary part makes the inverse truly complex, so the comparison covers both parts.
    allComplex[1][2] = ComplexValue(-4, 0.75);
    TComplexMatrix mixed = CopyMatrix(allComplex);
    mixed[0][1] = Variant(-2.0);
    mixed[2][2] = Variant(8);
    // The string element must convert to the same 0.25 for the two inverses to match bit for bit.
    mixed[3][0] = Variant("0.25");
    InvertMatrix(allComplex);
    InvertMatrix(mixed);
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows.size(); ++j) {
            // The general path also stores its results as complex values.
            ASSERT_TRUE(mixed[i][j].IsComplex()) << i << "," << j;
            EXPECT_EQ(mixed[i][j].ComplexData().Real(), allComplex[i][j].ComplexData().Real());
            EXPECT_EQ(mixed[i][j].ComplexData().Imaginary(),
                      allComplex[i][j].ComplexData().Imaginary());
        }
    // And the product of the matrix with its inverse is the identity.
    TComplexMatrix original = Make(rows);
    original[1][2] = ComplexValue(-4, 0.75);
    // Multiplying the untouched original by its inverse checks correctness, not just agreement
    // between the paths.
    TComplexMatrix identity = MatrixProduct(original, allComplex);
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows.size(); ++j)
            EXPECT_TRUE(identity[i][j].ComplexData().Equals(i == j ? 1 : 0, 0)) << i << "," << j;
}

TEST(ComplexArrays, ProductPathsAgreeToTheBit) {
    // 3x5 times 5x6: the complex-only path sums four columns at a time plus a tail; a single
    // integer element sends the same product down the general path.
    TComplexMatrix a = NewMatrix(5, 3, Variant()), b = NewMatrix(6, 5, Variant());
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 5; ++j)
            a[i][j] = ComplexValue(1.0 / (1 + i + j), (i % 2 ? -0.5 : 0.25) * j);
    for (std::size_t i = 0; i < 5; ++i)
        for (std::size_t j = 0; j < 6; ++j)
            b[i][j] = ComplexValue(std::sqrt(2.0 + i * j), 1.0 / (2 + i) - 0.1 * j);
    // Setting 3 as a complex value here means the general copy differs from b only in element
    // kind, not in value.
    b[0][0] = ComplexValue(3);
    const TComplexMatrix fast = MatrixProduct(a, b);
    TComplexMatrix generalB = CopyMatrix(b);
    generalB[0][0] = Variant(3);
    const TComplexMatrix general = MatrixProduct(a, generalB);
    ASSERT_EQ(fast.Rows(), 3u);
    ASSERT_EQ(fast.Cols(), 6u);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 6; ++j) {
            ASSERT_TRUE(general[i][j].IsComplex());
            EXPECT_EQ(fast[i][j].ComplexData().Real(), general[i][j].ComplexData().Real());
            EXPECT_EQ(fast[i][j].ComplexData().Imaginary(),
                      general[i][j].ComplexData().Imaginary());
        }
}

TEST(ComplexArrays, PlainRealsStayPlainInProducts) {
    // Value arithmetic: reals times reals stay plain reals (no snapping), the sum starts from
    // the complex 0 and so ends complex.
    TComplexMatrix a{{Variant(1e-13), Variant(1.0)}};
    TComplexMatrix b{{Variant(1.0)}, {Variant(0.0)}};
    // a is 1x2 and b is 2x1, so r is 1x1 holding 1e-13*1 + 1*0.
    TComplexMatrix r = MatrixProduct(a, b);
    ASSERT_EQ(r.Rows(), 1u);
    EXPECT_TRUE(r[0][0].IsComplex());
    EXPECT_EQ(r[0][0].ToReal(), 0); // 0 + 1E-13 is snapped when stored as a complex part
    TComplexArray v = MatrixVectorProduct(a, {Variant(1.0), Variant(0.0)});
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(v[0].IsReal()); // starts from the integer 0: stays a plain real
    EXPECT_EQ(v[0].ToReal(), 1e-13);
}

TEST(ComplexArrays, OverflowInsideTheProductIsRaised) {
    TComplexMatrix a{{ComplexValue(1e200)}};
    // 1e200 squared is 1e400, past the largest double, so the product must raise instead of
    // storing infinity.
    EXPECT_THROW(MatrixProduct(a, a), OverflowError);
}

} // namespace
} // namespace zul
