#pragma once

#include "numeric/Variant.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zul {

// A vector of values, 0-based. It is a handle to shared storage, like the dynamic arrays the
// note language was built on:
// - copying or assigning a TComplexArray shares the elements: an element written through one
//   holder is seen by all (operator[] hands out the shared element even from a const handle);
// - CopyVector makes a new array of value copies; the engine's pushes use it;
// - SetLength gives this holder storage of its own when the storage is shared, then resizes.
// An array without elements and an array never given storage are the same thing.
class TComplexArray {
public:
    TComplexArray() = default;
    explicit TComplexArray(std::size_t n, const Variant& value = Variant());
    TComplexArray(std::initializer_list<Variant> values);

    std::size_t size() const noexcept { return FData ? FData->size() : 0; }
    int Length() const noexcept { return static_cast<int>(size()); }
    bool empty() const noexcept { return size() == 0; }

    // Unchecked element access (i < size()).
    Variant& operator[](std::size_t i) const noexcept { return (*FData)[i]; }
    // Checked element access: GeneralError "Index out of range" outside 0 .. size()-1.
    Variant& At(std::size_t i) const;
    Variant* begin() const noexcept { return FData ? FData->data() : nullptr; }
    Variant* end() const noexcept { return FData ? FData->data() + FData->size() : nullptr; }

    void SetLength(std::size_t n);
    void Append(const Variant& value); // SetLength(size() + 1), then store value at the end

    // True when both handles show the same storage.
    bool SharesStorageWith(const TComplexArray& other) const noexcept {
        return FData && FData == other.FData;
    }

private:
    std::shared_ptr<std::vector<Variant>> FData;
};

// A matrix as a list of rows (index [row][column], both 0-based), with the same sharing rules
// as TComplexArray on two levels: the list of rows is shared on assignment, and each row is a
// TComplexArray of its own. Rows may differ in length; the functions below refuse such a
// ragged matrix where they need a rectangle (see each function). rows(M) = Rows(), cols(M) =
// the length of row 0 (0 without rows).
class TComplexMatrix {
public:
    TComplexMatrix() = default;
    // rows empty rows.
    explicit TComplexMatrix(std::size_t rows);
    // Rows given as lists of values: {{a, b}, {c, d}}.
    TComplexMatrix(std::initializer_list<std::initializer_list<Variant>> rows);

    std::size_t Rows() const noexcept { return FRows ? FRows->size() : 0; }
    std::size_t Cols() const noexcept { return Rows() ? (*FRows)[0].size() : 0; }
    bool empty() const noexcept { return Rows() == 0; }
    // True when every row has Cols() elements.
    bool IsRectangular() const noexcept;

    // Unchecked row access (row < Rows()); At is the checked one.
    TComplexArray& operator[](std::size_t row) const noexcept { return (*FRows)[row]; }
    TComplexArray& At(std::size_t row) const;
    TComplexArray* begin() const noexcept { return FRows ? FRows->data() : nullptr; }
    TComplexArray* end() const noexcept { return FRows ? FRows->data() + FRows->size() : nullptr; }

    void SetLength(std::size_t rows); // own list of rows (rows themselves stay shared), resized
    void Append(const TComplexArray& row);

    bool SharesStorageWith(const TComplexMatrix& other) const noexcept {
        return FRows && FRows == other.FRows;
    }

private:
    std::shared_ptr<std::vector<TComplexArray>> FRows;
};

using TIntegerArray = std::vector<std::int32_t>;
using TDoubleArray = std::vector<double>;
using TDoubleMatrix = std::vector<TDoubleArray>;

// rows rows of cols elements, each a copy of Value. Negative counts are taken as 0.
TComplexMatrix NewMatrix(int cols, int rows, const Variant& Value);
// Every element of every row of M := a copy of Value, in place (ragged rows included).
void FillMatrix(const TComplexMatrix& M, const Variant& Value);
// New rows of the same lengths holding value copies.
TComplexMatrix CopyMatrix(const TComplexMatrix& M);
TComplexArray CopyVector(const TComplexArray& V);
// New rectangular matrix of rows(M) rows of cols(M) elements holding copies of M's elements;
// positions a short row does not have are empty values.
TComplexMatrix CopyMatrixShape(const TComplexMatrix& M);
// The real part of every element (a string element is read as a number).
TDoubleArray VectorToReals(const TComplexArray& V);

// A x B by value arithmetic, each element summed from the complex 0 in index order. The
// result is empty when the product does not exist: A or B without rows, A or B ragged, or
// cols(A) != rows(B).
TComplexMatrix MatrixProduct(const TComplexMatrix& A, const TComplexMatrix& B);
// M x V, each element summed from the integer 0 in index order. Empty when M has no rows, is
// ragged, or cols(M) != length of V.
TComplexArray MatrixVectorProduct(const TComplexMatrix& M, const TComplexArray& V);

// Inverts A in place by GaussJordan and returns A itself.
TComplexMatrix InvertMatrix(const TComplexMatrix& A);
// Gauss-Jordan elimination with full pivoting: A := inverse of A, B := inverse(A) x B, in
// place. The pivot magnitude of an element is |real part|; the pivot search runs over the
// unused rows j, then the unused columns k, and takes a candidate whose magnitude is >= the
// best so far, so ties go to the last candidate in that order.
// Failures (A and B are then left partly transformed):
// - GeneralError "gaussj: Singular Matrix" when the chosen pivot's |real part| <= 1E-15 (a
//   pivot with zero real part is singular even with a non-zero imaginary part), or when no
//   candidate has a comparable magnitude (all NaN);
// - ZeroDivideError when the pivot passes that test but its squared magnitude is <= 1E-20;
// - GeneralError "gaussj: Matrix is not square" when A is not n rows of n elements, and
//   "gaussj: Right-hand side does not fit the matrix" when B (if it has rows at all) is not
//   n rows of equal length; nothing is touched then.
void GaussJordan(const TComplexMatrix& A, const TComplexMatrix& B);

void SwapValues(Variant& X, Variant& Y) noexcept;

} // namespace zul
