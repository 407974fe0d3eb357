/*
 * Shared-storage arrays and matrices of Variant values, with the matrix functions built on them. A
 * TComplexArray holds its elements through one shared vector, and a TComplexMatrix holds a shared
 * list of such array handles. Writing through operator[] therefore reaches every holder, while
 * SetLength gives a shared holder storage of its own before it changes the length. MatrixProduct
 * and GaussJordan take a faster path on bare TComplexData payloads when every element is complex,
 * and otherwise use Variant arithmetic. Both kinds of elimination run through the single Eliminate
 * template, which takes its element operations from VariantOps or ComplexOps.
 */
#include "numeric/ComplexArrays.h"

#include "numeric/ComplexVariant.h"

#include <cmath>
#include <utility>

namespace zul {

// ---- TComplexArray ----------------------------------------------------------------------

TComplexArray::TComplexArray(std::size_t n, const Variant& value) {
    // With n == 0 FData stays null, so a zero-length array never allocates and size() reports 0.
    if (n > 0)
        FData = std::make_shared<std::vector<Variant>>(n, value);
}

TComplexArray::TComplexArray(std::initializer_list<Variant> values) {
    // An empty list leaves the array without storage, the same as a default-constructed one.
    if (values.size() > 0)
        FData = std::make_shared<std::vector<Variant>>(values);
}

Variant& TComplexArray::At(std::size_t i) const {
    // size() is 0 without storage, so on an empty array every index throws here before FData is
    // dereferenced.
    if (i >= size())
        throw GeneralError("Index out of range");
    return (*FData)[i];
}

void TComplexArray::SetLength(std::size_t n) {
    // An unchanged length returns early, so SetLength(size()) leaves shared storage shared and
    // does not give this holder elements of its own.
    if (n == size())
        return;
    if (n == 0) {
        // Only this holder's reference is dropped; other holders of the same storage keep their
        // elements.
        FData.reset();
        return;
    }
    // use_count() > 1 means another handle sees this vector, and resizing it in place would change
    // their length too. Example: after b = a with 3 elements, b.SetLength(5) copies a's 3 values
    // into a new vector and pads it to 5, while a keeps 3.
    if (!FData || FData.use_count() > 1) {
        auto own = std::make_shared<std::vector<Variant>>();
        // Reserving n up front lets the resize at the end grow the vector without a second
        // allocation.
        own->reserve(n);
        if (FData)
            own->assign(FData->begin(),
                        FData->begin() + static_cast<std::ptrdiff_t>(std::min(n, FData->size())));
        FData = std::move(own);
    }
    // Slots added by growing hold default-constructed Variant values.
    FData->resize(n);
}

void TComplexArray::Append(const Variant& value) {
    Variant copy = value; // value may live in this very array
    // SetLength may move the elements to new storage, which is why the value was copied first.
    // Afterwards size() is the new length, so size() - 1 is the slot just added.
    SetLength(size() + 1);
    (*FData)[size() - 1] = std::move(copy);
}

// ---- TComplexMatrix ---------------------------------------------------------------------

TComplexMatrix::TComplexMatrix(std::size_t rows) {
    // Each of the rows starts as a TComplexArray without storage, that is, of length 0.
    if (rows > 0)
        FRows = std::make_shared<std::vector<TComplexArray>>(rows);
}

TComplexMatrix::TComplexMatrix(std::initializer_list<std::initializer_list<Variant>> rows) {
    if (rows.size() == 0)
        return;
    FRows = std::make_shared<std::vector<TComplexArray>>();
    FRows->reserve(rows.size());
    // Each inner list becomes a row with storage of its own, so no two rows share elements.
    for (const auto& row : rows)
        FRows->emplace_back(row);
}

bool TComplexMatrix::IsRectangular() const noexcept {
    // A matrix without rows has Cols() 0 and no rows to test, so it counts as rectangular.
    const std::size_t cols = Cols();
    for (const TComplexArray& row : *this)
        if (row.size() != cols)
            return false;
    return true;
}

TComplexArray& TComplexMatrix::At(std::size_t row) const {
    // On a matrix without rows, Rows() is 0, so every index throws.
    if (row >= Rows())
        throw GeneralError("Index out of range");
    return (*FRows)[row];
}

void TComplexMatrix::SetLength(std::size_t rows) {
    if (rows == Rows())
        return;
    if (rows == 0) {
        // Only this holder's list of rows is dropped; other holders keep it.
        FRows.reset();
        return;
    }
    // Detaching copies the row handles and not the elements. Example: after N = M, N.SetLength(3)
    // gives N its own list, but N[0] and M[0] still share storage, so writing N[0][0] changes M as
    // well.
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
    // The row is copied first because it may be a reference into this matrix's own list, which
    // SetLength can reallocate.
    TComplexArray copy = row;
    SetLength(Rows() + 1);
    (*FRows)[Rows() - 1] = std::move(copy);
}

// ---- module functions -------------------------------------------------------------------

TComplexMatrix NewMatrix(int cols, int rows, const Variant& Value) {
    // Negative counts are clamped to 0, so NewMatrix(3, -1, v) returns a matrix without rows.
    const std::size_t r = rows > 0 ? static_cast<std::size_t>(rows) : 0;
    const std::size_t c = cols > 0 ? static_cast<std::size_t>(cols) : 0;
    TComplexMatrix M(r);
    for (std::size_t i = 0; i < r; ++i)
        M[i] = TComplexArray(c, Value);
    return M;
}

void FillMatrix(const TComplexMatrix& M, const Variant& Value) {
    // The writes go through the shared row storage, so every holder of these rows sees the fill,
    // even though M is const.
    for (TComplexArray& row : M)
        for (Variant& v : row)
            v = Value;
}

TComplexArray CopyVector(const TComplexArray& V) {
    // The result has new storage, so later writes to it never reach V. An empty V gives an array
    // without storage, and the loop does not run.
    TComplexArray copy(V.size());
    for (std::size_t i = 0; i < V.size(); ++i)
        copy[i] = V[i];
    return copy;
}

TComplexMatrix CopyMatrix(const TComplexMatrix& M) {
    // Each row is copied by CopyVector, so ragged row lengths are kept.
    TComplexMatrix copy(M.Rows());
    for (std::size_t i = 0; i < M.Rows(); ++i)
        copy[i] = CopyVector(M[i]);
    return copy;
}

TComplexMatrix CopyMatrixShape(const TComplexMatrix& M) {
    // The width comes from row 0, so longer rows are cut. Example: rows of lengths 2 and 3 give
    // two rows of 2, and the third element of row 1 is dropped.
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
    // Each element is converted with Variant::ToReal, and any error it raises propagates to the
    // caller.
    for (const Variant& v : V)
        reals.push_back(v.ToReal());
    return reals;
}

namespace {

// A matrix without rows counts as all complex, so an empty right-hand side never steers
// GaussJordan off the complex path.
bool AllComplex(const TComplexMatrix& M) {
    for (const TComplexArray& row : M)
        for (const Variant& v : row)
            if (!v.IsComplex())
                return false;
    return true;
}

// The element operations of the elimination, for values of any kind (value arithmetic) and for
// bare complex payloads. When every element is complex the two give the same results to the
// bit: the integer constants 0 and 1 the elimination writes become 0 + 0i and 1 + 0i as soon
// as complex arithmetic meets them, which is what the complex path starts from.
struct VariantOps {
    using Elem = Variant;
    // Only the real part counts for pivoting, so a purely imaginary pivot has magnitude 0.
    static double Magnitude(const Variant& v) { return std::fabs(v.ToReal()); }
    static void SetOne(Variant& v) { v = Variant(1); }
    static void SetZero(Variant& v) { v = Variant(0); }
    // 1 / v is computed by Variant division, so any error it raises propagates out of the
    // elimination.
    static Variant Reciprocal(const Variant& v) {
        Variant r(1);
        r.BinaryOp(v, opDivide);
        return r;
    }
    static void Multiply(Variant& v, const Variant& f) { v.BinaryOp(f, opMultiply); }
    // v := v - p * f, the product formed (and snapped) first.
    static void SubtractProduct(Variant& v, const Variant& p, const Variant& f) {
        // The product is formed in a copy so that p, an element of the pivot row, stays unchanged
        // for the next rows.
        Variant product = p;
        product.BinaryOp(f, opMultiply);
        v.BinaryOp(product, opSubtract);
    }
};

// The same interface as VariantOps, but on the TComplexData values that DenseBlock lifts out of
// the matrix.
struct ComplexOps {
    using Elem = TComplexData;
    static double Magnitude(const TComplexData& z) { return std::fabs(z.Real()); }
    static void SetOne(TComplexData& z) { z = TComplexData(1, 0); }
    static void SetZero(TComplexData& z) { z = TComplexData(); }
    static TComplexData Reciprocal(const TComplexData& z) {
        TComplexData r(1, 0);
        r.DoDivide(z);
        return r;
    }
    static void Multiply(TComplexData& z, const TComplexData& f) { z.DoMultiply(f); }
    static void SubtractProduct(TComplexData& z, const TComplexData& p, const TComplexData& f) {
        z.DoSubtractProduct(p, f);
    }
};

// Gauss-Jordan elimination with full pivoting on rows a[0..n-1] (n elements each) and
// b[0..n-1] (m elements each).
template <class Ops>
void Eliminate(const std::vector<typename Ops::Elem*>& a, const std::vector<typename Ops::Elem*>& b,
               std::size_t n, std::size_t m) {
    using Elem = typename Ops::Elem;
    // RowIndex and ColIndex record each step's pivot for the column unscrambling at the end, and
    // PivotUse marks the columns already used as pivots.
    TIntegerArray ColIndex(n), RowIndex(n), PivotUse(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        double big = 0;
        // n serves as "nothing found", because no real row or column index equals it.
        std::size_t irow = n, icol = n;
        for (std::size_t j = 0; j < n; ++j) {
            // After a pivot step the pivot row sits at index icol, and PivotUse[icol] is 1, so
            // this skips rows that were already pivot rows.
            if (PivotUse[j] == 1)
                continue;
            for (std::size_t k = 0; k < n; ++k) {
                if (PivotUse[k] != 0)
                    continue;
                const double magnitude = Ops::Magnitude(a[j][k]);
                // Because big starts at 0 and the test is >=, a zero element still qualifies, and
                // only NaN, for which every comparison fails, never does. An all-zero matrix picks
                // its last candidate and then fails the singular test below.
                if (magnitude >= big) { // ties go to the last candidate
                    big = magnitude;
                    irow = j;
                    icol = k;
                }
            }
        }
        if (irow == n) // every candidate was NaN
            throw GeneralError(kSingularMatrixText);
        ++PivotUse[icol];
        // The swap brings the pivot onto the diagonal at (icol, icol), and the matching rows of b
        // are swapped with it. With m == 0 the pointers in b may be null, but that loop then does
        // not run.
        if (irow != icol) {
            for (std::size_t l = 0; l < n; ++l)
                std::swap(a[irow][l], a[icol][l]);
            for (std::size_t l = 0; l < m; ++l)
                std::swap(b[irow][l], b[icol][l]);
        }
        RowIndex[i] = static_cast<std::int32_t>(irow);
        ColIndex[i] = static_cast<std::int32_t>(icol);
        // The test uses |real part|, so a pivot of 0 + 1i counts as singular.
        if (Ops::Magnitude(a[icol][icol]) <= 1e-15)
            throw GeneralError(kSingularMatrixText);

        // The reciprocal is taken before the pivot slot is set to 1. Scaling the row then leaves
        // 1/p in that slot, which is the inverse's entry and is how A becomes its inverse in
        // place.
        const Elem pivinv = Ops::Reciprocal(a[icol][icol]);
        Ops::SetOne(a[icol][icol]);
        Elem* pivotRow = a[icol];
        Elem* pivotRhs = b[icol];
        for (std::size_t l = 0; l < n; ++l)
            Ops::Multiply(pivotRow[l], pivinv);
        for (std::size_t l = 0; l < m; ++l)
            Ops::Multiply(pivotRhs[l], pivinv);

        for (std::size_t ll = 0; ll < n; ++ll) {
            if (ll == icol)
                continue;
            Elem* row = a[ll];
            // dum is saved before row[icol] is zeroed. The subtraction then writes -pivinv * dum
            // into column icol, the inverse's entry for this row.
            const Elem dum = row[icol];
            Ops::SetZero(row[icol]);
            for (std::size_t l = 0; l < n; ++l)
                Ops::SubtractProduct(row[l], pivotRow[l], dum);
            Elem* rhs = b[ll];
            for (std::size_t l = 0; l < m; ++l)
                Ops::SubtractProduct(rhs[l], pivotRhs[l], dum);
        }
    }
    // Row swaps during the elimination show up as column swaps of the inverse, so they are undone
    // in reverse step order. Steps whose pivot already lay on the diagonal (r == c) need no swap.
    for (std::size_t l = n; l-- > 0;) {
        const auto r = static_cast<std::size_t>(RowIndex[l]);
        const auto c = static_cast<std::size_t>(ColIndex[l]);
        if (r != c)
            for (std::size_t k = 0; k < n; ++k)
                std::swap(a[k][r], a[k][c]);
    }
}

// The payloads of a matrix of complex values as one dense block, and back.
struct DenseBlock {
    // data is the one contiguous block of payloads. rows points into it, so data must not be
    // resized after construction.
    std::vector<TComplexData> data;
    std::vector<TComplexData*> rows;

    // A matrix without rows gives an empty data and empty rows, and GaussJordan replaces those
    // rows with null pointers.
    DenseBlock(const TComplexMatrix& M, std::size_t cols) : data(M.Rows() * cols), rows(M.Rows()) {
        for (std::size_t i = 0; i < M.Rows(); ++i) {
            rows[i] = data.data() + i * cols;
            for (std::size_t j = 0; j < cols; ++j)
                rows[i][j] = M[i][j].ComplexData();
        }
    }
    // The writes go through the caller's shared row storage, so every holder of those rows sees
    // the result.
    void StoreInto(const TComplexMatrix& M, std::size_t cols) const {
        for (std::size_t i = 0; i < M.Rows(); ++i)
            for (std::size_t j = 0; j < cols; ++j)
                M[i][j] = Variant(rows[i][j]);
    }
};

} // namespace

TComplexMatrix MatrixProduct(const TComplexMatrix& A, const TComplexMatrix& B) {
    const std::size_t n = A.Rows(), inner = A.Cols(), m = B.Cols();
    // A product that does not exist returns an empty matrix and throws nothing.
    if (n == 0 || B.Rows() == 0 || inner != B.Rows() || !A.IsRectangular() || !B.IsRectangular())
        return {};
    // NewMatrix takes cols before rows, so R has n rows of m elements.
    TComplexMatrix R = NewMatrix(static_cast<int>(m), static_cast<int>(n), ComplexValue(0));

    if (AllComplex(A) && AllComplex(B)) {
        // Same sums in the same order on bare payloads, B's columns laid out contiguously.
        std::vector<TComplexData> columns(m * inner);
        // Column c of B occupies columns[c * inner] through columns[c * inner + inner - 1].
        // Example: with inner 3, B[1][0] sits at index 1 and B[1][1] at index 4.
        for (std::size_t j = 0; j < inner; ++j)
            for (std::size_t c = 0; c < m; ++c)
                columns[c * inner + j] = B[j][c].ComplexData();
        std::vector<TComplexData> rowA(inner);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < inner; ++j)
                rowA[j] = A[i][j].ComplexData();
            // Four sums at a time: each is a chain of dependent steps, four chains overlap.
            std::size_t c = 0;
            // Example: with m = 6, columns 0 to 3 are done in one block of four and columns 4 and
            // 5 by the loop below.
            for (; c + 4 <= m; c += 4) {
                const TComplexData* column = columns.data() + c * inner;
                // The sums start from TComplexData(), the value ComplexOps::SetZero also uses as
                // zero.
                TComplexData s0, s1, s2, s3;
                for (std::size_t j = 0; j < inner; ++j) {
                    s0.DoAddProduct(rowA[j], column[j]);
                    s1.DoAddProduct(rowA[j], column[inner + j]);
                    s2.DoAddProduct(rowA[j], column[2 * inner + j]);
                    s3.DoAddProduct(rowA[j], column[3 * inner + j]);
                }
                R[i][c] = Variant(s0);
                R[i][c + 1] = Variant(s1);
                R[i][c + 2] = Variant(s2);
                R[i][c + 3] = Variant(s3);
            }
            for (; c < m; ++c) {
                const TComplexData* column = columns.data() + c * inner;
                TComplexData sum;
                for (std::size_t j = 0; j < inner; ++j)
                    sum.DoAddProduct(rowA[j], column[j]);
                R[i][c] = Variant(sum);
            }
        }
        return R;
    }

    // r shares R's row storage, so each BinaryOp on r[c] accumulates directly into R.
    for (std::size_t i = 0; i < n; ++i) {
        const TComplexArray& a = A[i];
        const TComplexArray& r = R[i];
        for (std::size_t c = 0; c < m; ++c)
            for (std::size_t j = 0; j < inner; ++j) {
                // The product is formed in a copy so that A's element is not overwritten.
                Variant product = a[j];
                product.BinaryOp(B[j][c], opMultiply);
                r[c].BinaryOp(product, opAdd);
            }
    }
    return R;
}

TComplexArray MatrixVectorProduct(const TComplexMatrix& M, const TComplexArray& V) {
    const std::size_t n = M.Rows();
    // Shapes that do not fit return an empty array and throw nothing.
    if (n == 0 || M.Cols() != V.size() || !M.IsRectangular())
        return {};
    TComplexArray R(n, Variant(0));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t b = 0; b < V.size(); ++b) {
            Variant product = M[i][b];
            product.BinaryOp(V[b], opMultiply);
            R[i].BinaryOp(product, opAdd);
        }
    return R;
}

TComplexMatrix InvertMatrix(const TComplexMatrix& A) {
    // The right-hand side the elimination would carry along is a matrix of zeros that stays
    // zero and is thrown away, so the inversion runs without one; A's result is the same.
    GaussJordan(A, TComplexMatrix());
    // The returned handle shares A's rows, so the caller's matrix holds the inverse too.
    return A;
}

void GaussJordan(const TComplexMatrix& A, const TComplexMatrix& B) {
    const std::size_t n = A.Rows();
    // An A without rows passes this check and then returns at the n == 0 test below.
    for (const TComplexArray& row : A)
        if (row.size() != n)
            throw GeneralError("gaussj: Matrix is not square");
    const std::size_t m = B.Cols();
    // A B without rows is allowed and gives m = 0. A B with rows must have exactly n rows of equal
    // length.
    if (B.Rows() != 0 && (B.Rows() != n || !B.IsRectangular()))
        throw GeneralError("gaussj: Right-hand side does not fit the matrix");
    // The checks come first, so a rejected shape leaves both A and B untouched.
    if (n == 0)
        return;

    if (AllComplex(A) && AllComplex(B)) {
        DenseBlock a(A, n), b(B, m);
        // An empty B gives Eliminate n null row pointers, which m = 0 keeps it from ever
        // dereferencing.
        if (b.rows.empty())
            b.rows.assign(n, nullptr);
        try {
            Eliminate<ComplexOps>(a.rows, b.rows, n, m);
        } catch (...) {
            // A failure leaves the matrices as far as the elimination got, as it would in place.
            a.StoreInto(A, n);
            if (B.Rows() != 0)
                b.StoreInto(B, m);
            throw;
        }
        a.StoreInto(A, n);
        if (B.Rows() != 0)
            b.StoreInto(B, m);
        return;
    }

    // These pointers lead straight into the rows' storage, so the elimination changes A and B in
    // place. The pointers in b stay null when m is 0.
    std::vector<Variant*> a(n), b(n, nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        a[i] = A[i].begin();
        if (m > 0)
            b[i] = B[i].begin();
    }
    // A throw here leaves A and B as far as the elimination got, since it worked on them directly.
    Eliminate<VariantOps>(a, b, n, m);
}

void SwapValues(Variant& X, Variant& Y) noexcept {
    // The exchange is done by Variant::Swap.
    X.Swap(Y);
}

} // namespace zul
