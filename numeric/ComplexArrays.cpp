#include "numeric/ComplexArrays.h"

#include "numeric/ComplexVariant.h"

#include <cmath>
#include <utility>

namespace zul {

// ---- TComplexArray ----------------------------------------------------------------------

TComplexArray::TComplexArray(std::size_t n, const Variant& value) {
    if (n > 0)
        FData = std::make_shared<std::vector<Variant>>(n, value);
}

TComplexArray::TComplexArray(std::initializer_list<Variant> values) {
    if (values.size() > 0)
        FData = std::make_shared<std::vector<Variant>>(values);
}

Variant& TComplexArray::At(std::size_t i) const {
    if (i >= size())
        throw GeneralError("Index out of range");
    return (*FData)[i];
}

void TComplexArray::SetLength(std::size_t n) {
    if (n == size())
        return;
    if (n == 0) {
        FData.reset();
        return;
    }
    if (!FData || FData.use_count() > 1) {
        auto own = std::make_shared<std::vector<Variant>>();
        own->reserve(n);
        if (FData)
            own->assign(FData->begin(),
                        FData->begin() + static_cast<std::ptrdiff_t>(std::min(n, FData->size())));
        FData = std::move(own);
    }
    FData->resize(n);
}

void TComplexArray::Append(const Variant& value) {
    Variant copy = value; // value may live in this very array
    SetLength(size() + 1);
    (*FData)[size() - 1] = std::move(copy);
}

// ---- TComplexMatrix ---------------------------------------------------------------------

TComplexMatrix::TComplexMatrix(std::size_t rows) {
    if (rows > 0)
        FRows = std::make_shared<std::vector<TComplexArray>>(rows);
}

TComplexMatrix::TComplexMatrix(std::initializer_list<std::initializer_list<Variant>> rows) {
    if (rows.size() == 0)
        return;
    FRows = std::make_shared<std::vector<TComplexArray>>();
    FRows->reserve(rows.size());
    for (const auto& row : rows)
        FRows->emplace_back(row);
}

bool TComplexMatrix::IsRectangular() const noexcept {
    const std::size_t cols = Cols();
    for (const TComplexArray& row : *this)
        if (row.size() != cols)
            return false;
    return true;
}

TComplexArray& TComplexMatrix::At(std::size_t row) const {
    if (row >= Rows())
        throw GeneralError("Index out of range");
    return (*FRows)[row];
}

void TComplexMatrix::SetLength(std::size_t rows) {
    if (rows == Rows())
        return;
    if (rows == 0) {
        FRows.reset();
        return;
    }
    if (!FRows || FRows.use_count() > 1) {
        auto own = std::make_shared<std::vector<TComplexArray>>();
        if (FRows)
            own->assign(FRows->begin(), FRows->begin() + static_cast<std::ptrdiff_t>(
                                                             std::min(rows, FRows->size())));
        FRows = std::move(own);
    }
    FRows->resize(rows);
}

void TComplexMatrix::Append(const TComplexArray& row) {
    TComplexArray copy = row;
    SetLength(Rows() + 1);
    (*FRows)[Rows() - 1] = std::move(copy);
}

// ---- module functions -------------------------------------------------------------------

TComplexMatrix NewMatrix(int cols, int rows, const Variant& Value) {
    const std::size_t r = rows > 0 ? static_cast<std::size_t>(rows) : 0;
    const std::size_t c = cols > 0 ? static_cast<std::size_t>(cols) : 0;
    TComplexMatrix M(r);
    for (std::size_t i = 0; i < r; ++i)
        M[i] = TComplexArray(c, Value);
    return M;
}

void FillMatrix(const TComplexMatrix& M, const Variant& Value) {
    for (TComplexArray& row : M)
        for (Variant& v : row)
            v = Value;
}

TComplexArray CopyVector(const TComplexArray& V) {
    TComplexArray copy(V.size());
    for (std::size_t i = 0; i < V.size(); ++i)
        copy[i] = V[i];
    return copy;
}

TComplexMatrix CopyMatrix(const TComplexMatrix& M) {
    TComplexMatrix copy(M.Rows());
    for (std::size_t i = 0; i < M.Rows(); ++i)
        copy[i] = CopyVector(M[i]);
    return copy;
}

TComplexMatrix CopyMatrixShape(const TComplexMatrix& M) {
    const std::size_t rows = M.Rows(), cols = M.Cols();
    TComplexMatrix copy(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        copy[i] = TComplexArray(cols);
        const std::size_t have = std::min(cols, M[i].size());
        for (std::size_t j = 0; j < have; ++j)
            copy[i][j] = M[i][j];
    }
    return copy;
}

TDoubleArray VectorToReals(const TComplexArray& V) {
    TDoubleArray reals;
    reals.reserve(V.size());
    for (const Variant& v : V)
        reals.push_back(v.ToReal());
    return reals;
}

TComplexMatrix MatrixProduct(const TComplexMatrix& A, const TComplexMatrix& B) {
    const std::size_t n = A.Rows(), inner = A.Cols(), m = B.Cols();
    if (n == 0 || B.Rows() == 0 || inner != B.Rows() || !A.IsRectangular() || !B.IsRectangular())
        return {};
    TComplexMatrix R = NewMatrix(static_cast<int>(m), static_cast<int>(n), ComplexValue(0));
    Variant product;
    for (std::size_t i = 0; i < n; ++i) {
        const TComplexArray& a = A[i];
        const TComplexArray& r = R[i];
        for (std::size_t c = 0; c < m; ++c)
            for (std::size_t j = 0; j < inner; ++j) {
                product = a[j];
                product.BinaryOp(B[j][c], opMultiply);
                r[c].BinaryOp(product, opAdd);
            }
    }
    return R;
}

TComplexArray MatrixVectorProduct(const TComplexMatrix& M, const TComplexArray& V) {
    const std::size_t n = M.Rows();
    if (n == 0 || M.Cols() != V.size() || !M.IsRectangular())
        return {};
    TComplexArray R(n, Variant(0));
    Variant product;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t b = 0; b < V.size(); ++b) {
            product = M[i][b];
            product.BinaryOp(V[b], opMultiply);
            R[i].BinaryOp(product, opAdd);
        }
    return R;
}

TComplexMatrix InvertMatrix(const TComplexMatrix& A) {
    // The right-hand side the elimination would carry along is a matrix of zeros that stays
    // zero and is thrown away, so the inversion runs without one; A's result is the same.
    GaussJordan(A, TComplexMatrix());
    return A;
}

void GaussJordan(const TComplexMatrix& A, const TComplexMatrix& B) {
    const std::size_t n = A.Rows();
    for (const TComplexArray& row : A)
        if (row.size() != n)
            throw GeneralError("gaussj: Matrix is not square");
    const std::size_t m = B.Cols();
    if (B.Rows() != 0 && (B.Rows() != n || !B.IsRectangular()))
        throw GeneralError("gaussj: Right-hand side does not fit the matrix");
    if (n == 0)
        return;

    // Row storage once, so the loops index plain arrays of values.
    std::vector<Variant*> a(n), b(n, nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        a[i] = A[i].begin();
        if (m > 0)
            b[i] = B[i].begin();
    }
    TIntegerArray ColIndex(n), RowIndex(n), PivotUse(n, 0);
    const Variant one(1), zero(0);
    Variant pivinv, dum, product;

    for (std::size_t i = 0; i < n; ++i) {
        double big = 0;
        std::size_t irow = n, icol = n;
        for (std::size_t j = 0; j < n; ++j) {
            if (PivotUse[j] == 1)
                continue;
            for (std::size_t k = 0; k < n; ++k) {
                if (PivotUse[k] != 0)
                    continue;
                const double magnitude = std::fabs(a[j][k].ToReal());
                if (magnitude >= big) {
                    big = magnitude;
                    irow = j;
                    icol = k;
                }
            }
        }
        if (irow == n) // every candidate was NaN
            throw GeneralError(kSingularMatrixText);
        ++PivotUse[icol];
        if (irow != icol) {
            for (std::size_t l = 0; l < n; ++l)
                a[irow][l].Swap(a[icol][l]);
            for (std::size_t l = 0; l < m; ++l)
                b[irow][l].Swap(b[icol][l]);
        }
        RowIndex[i] = static_cast<std::int32_t>(irow);
        ColIndex[i] = static_cast<std::int32_t>(icol);
        if (std::fabs(a[icol][icol].ToReal()) <= 1e-15)
            throw GeneralError(kSingularMatrixText);

        pivinv = one;
        pivinv.BinaryOp(a[icol][icol], opDivide);
        a[icol][icol] = one;
        Variant* pivotRow = a[icol];
        for (std::size_t l = 0; l < n; ++l)
            pivotRow[l].BinaryOp(pivinv, opMultiply);
        for (std::size_t l = 0; l < m; ++l)
            b[icol][l].BinaryOp(pivinv, opMultiply);

        for (std::size_t ll = 0; ll < n; ++ll) {
            if (ll == icol)
                continue;
            Variant* row = a[ll];
            dum = row[icol];
            row[icol] = zero;
            for (std::size_t l = 0; l < n; ++l) {
                product = pivotRow[l];
                product.BinaryOp(dum, opMultiply);
                row[l].BinaryOp(product, opSubtract);
            }
            for (std::size_t l = 0; l < m; ++l) {
                product = b[icol][l];
                product.BinaryOp(dum, opMultiply);
                b[ll][l].BinaryOp(product, opSubtract);
            }
        }
    }
    for (std::size_t l = n; l-- > 0;) {
        const auto r = static_cast<std::size_t>(RowIndex[l]);
        const auto c = static_cast<std::size_t>(ColIndex[l]);
        if (r != c)
            for (std::size_t k = 0; k < n; ++k)
                a[k][r].Swap(a[k][c]);
    }
}

void SwapValues(Variant& X, Variant& Y) noexcept {
    X.Swap(Y);
}

} // namespace zul
