#pragma once

#include <array>

#include "graphics/RealAnchorFrame.h"
#include "graphics/RealPoint.h"
#include "graphics/RealRect.h"

namespace graphics {

// A 4x4 matrix of doubles, m[row][column], for 2D transformations of row vectors: a point
// (x, y) is taken as (x, y, 1, 1) and multiplied from the left, so the translation sits in row
// 3 and a product A·B applied to a point applies A first, then B. Row 2 is (0, 0, 1, 0) in
// every matrix made here. A positive rotation turns the x axis toward the y axis (clockwise on
// a screen whose y axis points down). A plain value.
struct CMatrix4x4 {
    std::array<std::array<double, 4>, 4> m{};

    double& at(int row, int column) { return m[row][column]; }
    double at(int row, int column) const { return m[row][column]; }
};

CMatrix4x4 makeIdentityMatrix();
CMatrix4x4 makeZeroMatrix();
CMatrix4x4 makeScaleMatrix(double sx, double sy);
CMatrix4x4 makeTranslationMatrix(double dx, double dy);
CMatrix4x4 makeTranslationMatrixFromPoint(const CRealPoint& p);
CMatrix4x4 makeRotationMatrix(double radians);
// The values fill column 0 (m[0][0], m[1][0], m[2][0], m[3][0]), then columns 1, 2 and 3:
// a matrix written for column vectors, read row by row (its translation is the 4th and 8th
// value).
CMatrix4x4 makeMatrixFromColumns(const std::array<double, 16>& values);

CMatrix4x4& copyMatrix(CMatrix4x4& destination, const CMatrix4x4& source);
// out = a·b (a applied first); out may be a or b.
CMatrix4x4& multiplyMatrices(CMatrix4x4& out, const CMatrix4x4& a, const CMatrix4x4& b);
// out = y·x; out may be x or y.
CMatrix4x4& multiplyMatricesReversed(CMatrix4x4& out, const CMatrix4x4& x, const CMatrix4x4& y);
// Cofactor expansion along row 0; the entries of each 3x3 minor are rounded to single
// precision first, so results carry about seven significant digits.
double matrixDeterminant(const CMatrix4x4& matrix);
// out = the inverse, each entry rounded to single precision; all zeros and false when the
// determinant's magnitude is below 0.0001 (singular). out may be matrix.
bool invertMatrixChecked(CMatrix4x4& out, const CMatrix4x4& matrix);
// As invertMatrixChecked; a singular matrix gives all zeros.
CMatrix4x4& invertMatrix(CMatrix4x4& out, const CMatrix4x4& matrix);

CRealPoint& transformPoint(CRealPoint& out, const CMatrix4x4& matrix, const CRealPoint& p);
// As transformPoint without the translation of row 3.
CRealPoint& transformVector(CRealPoint& out, const CMatrix4x4& matrix, const CRealPoint& p);
// The rectangle from the transformed top-left to the transformed bottom-right corner; its
// extents may be negative (mirroring, half turns) and under other rotations it is not the
// bounding box of the four corners.
CRealRect& transformRect(CRealRect& out, const CMatrix4x4& matrix, const CRealRect& r);
// Every point of the frame's point count transformed, at the same index.
CRealAnchorFrame& transformAnchorFrame(CRealAnchorFrame& out, const CMatrix4x4& matrix,
                                       const CRealAnchorFrame& frame);
double getMatrixScaleX(const CMatrix4x4& matrix);
double getMatrixScaleY(const CMatrix4x4& matrix);

}  // namespace graphics
