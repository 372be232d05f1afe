/*
 * Builds, combines, inverts and applies the 4x4 matrices behind the 2D transformations. Inversion
 * divides cofactors by the determinant, and both are computed by matrixDeterminant, whose 3x3
 * minors pass through single precision. The functions with an out parameter finish reading their
 * inputs before they write it, or work from a copy, so the result may replace an input. They
 * return out so that calls can be nested.
 */
#include "graphics/Matrix4x4.h"

#include <cmath>

namespace graphics {

namespace {

using Minor3x3 = std::array<std::array<double, 3>, 3>;

// The 3x3 minor without the row and the column, its entries rounded to single precision.
Minor3x3 matrixMinorAsFloats(const CMatrix4x4& matrix, int row, int column) {
    // mr and mc advance just for kept rows and columns: without row 1, rows 0, 2 and 3 land in 0,
    // 1 and 2.
    Minor3x3 minor{};
    for (int r = 0, mr = 0; r < 4; ++r) {
        if (r == row) {
            continue;
        }
        for (int c = 0, mc = 0; c < 4; ++c) {
            if (c == column) {
                continue;
            }
            minor[mr][mc++] = static_cast<double>(static_cast<float>(matrix.m[r][c]));
        }
        ++mr;
    }
    return minor;
}

double minorDeterminant3x3(const Minor3x3& a) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

// The minor completed to 4x4 with a 1 on the diagonal, its determinant taken as a 4x4 one.
double minorDeterminantAs4x4(const CMatrix4x4& matrix, int row, int column) {
    CMatrix4x4 completed = makeZeroMatrix();
    for (int r = 0, mr = 0; r < 4; ++r) {
        if (r == row) {
            continue;
        }
        for (int c = 0, mc = 0; c < 4; ++c) {
            if (c == column) {
                continue;
            }
            completed.m[mr][mc++] = matrix.m[r][c];
        }
        ++mr;
    }
    // A last row and column of (0, 0, 0, 1) leave the determinant of the 3x3 part unchanged.
    completed.m[3][3] = 1.0;
    return matrixDeterminant(completed);
}

// An absolute limit, independent of the size of the entries: a uniform 2D scale of 0.005 has
// determinant 0.000025 and counts as singular.
constexpr double kSingularDeterminant = 0.0001;

}  // namespace

CMatrix4x4 makeZeroMatrix() {
    return {};
}

CMatrix4x4 makeIdentityMatrix() {
    // The member initialiser of m has already zeroed the entries, so the diagonal is all that
    // needs setting.
    CMatrix4x4 matrix;
    for (int i = 0; i < 4; ++i) {
        matrix.m[i][i] = 1.0;
    }
    return matrix;
}

CMatrix4x4 makeScaleMatrix(double sx, double sy) {
    CMatrix4x4 matrix;
    matrix.m[0][0] = sx;
    matrix.m[1][1] = sy;
    matrix.m[2][2] = 1.0;
    matrix.m[3][3] = 1.0;
    return matrix;
}

CMatrix4x4 makeTranslationMatrix(double dx, double dy) {
    CMatrix4x4 matrix = makeIdentityMatrix();
    matrix.m[3][0] = dx;
    matrix.m[3][1] = dy;
    return matrix;
}

CMatrix4x4 makeTranslationMatrixFromPoint(const CRealPoint& p) {
    return makeTranslationMatrix(p.x, p.y);
}

CMatrix4x4 makeRotationMatrix(double radians) {
    CMatrix4x4 matrix;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The sine sits in row 0 because points are row vectors: a quarter turn takes (1, 0) to (0,
    // 1), up to rounding.
    matrix.m[0][0] = c;
    matrix.m[0][1] = s;
    matrix.m[1][0] = -s;
    matrix.m[1][1] = c;
    matrix.m[2][2] = 1.0;
    matrix.m[3][3] = 1.0;
    return matrix;
}

CMatrix4x4 makeMatrixFromColumns(const std::array<double, 16>& values) {
    CMatrix4x4 matrix;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            matrix.m[row][column] = values[column * 4 + row];
        }
    }
    return matrix;
}

CMatrix4x4& copyMatrix(CMatrix4x4& destination, const CMatrix4x4& source) {
    destination = source;
    return destination;
}

CMatrix4x4& multiplyMatrices(CMatrix4x4& out, const CMatrix4x4& a, const CMatrix4x4& b) {
    // Collected apart from out, since out may be a or b and their entries are read until the last
    // sum.
    CMatrix4x4 product;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[r][k] * b.m[k][c];
            }
            product.m[r][c] = sum;
        }
    }
    out = product;
    return out;
}

CMatrix4x4& multiplyMatricesReversed(CMatrix4x4& out, const CMatrix4x4& x, const CMatrix4x4& y) {
    return multiplyMatrices(out, y, x);
}

double matrixDeterminant(const CMatrix4x4& matrix) {
    double determinant = 0.0;
    for (int c = 0; c < 4; ++c) {
        const double sign = (c % 2 == 0) ? 1.0 : -1.0;
        // The factor from row 0 keeps double precision; the rounding touches just the minor.
        determinant +=
            sign * matrix.m[0][c] * minorDeterminant3x3(matrixMinorAsFloats(matrix, 0, c));
    }
    return determinant;
}

bool invertMatrixChecked(CMatrix4x4& out, const CMatrix4x4& matrix) {
    // The copy comes before the zeroing because out may be the same object as matrix.
    const CMatrix4x4 source = matrix;
    // Zeroing first means the early return already leaves the promised zeros.
    out = makeZeroMatrix();
    const double determinant = matrixDeterminant(source);
    // Written as a negation so that a NaN determinant is refused as well.
    if (!(std::fabs(determinant) >= kSingularDeterminant)) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const double sign = ((i + j) % 2 == 0) ? 1.0 : -1.0;
            const double cofactor = sign * minorDeterminantAs4x4(source, i, j);
            // The swapped indices transpose the cofactors, as an inverse requires. For
            // makeScaleMatrix(2, 4) the determinant is 8 and the first cofactor 4, which gives
            // 0.5.
            out.m[j][i] = static_cast<double>(static_cast<float>(cofactor / determinant));
        }
    }
    return true;
}

CMatrix4x4& invertMatrix(CMatrix4x4& out, const CMatrix4x4& matrix) {
    invertMatrixChecked(out, matrix);
    return out;
}

CRealPoint& transformPoint(CRealPoint& out, const CMatrix4x4& matrix, const CRealPoint& p) {
    const auto& m = matrix.m;
    // The third and fourth coordinates count as 1, so rows 2 and 3 are added unscaled. There is no
    // perspective division, and columns 2 and 3 are ignored.
    const CRealPoint result(m[0][0] * p.x + m[1][0] * p.y + m[2][0] + m[3][0],
                            m[0][1] * p.x + m[1][1] * p.y + m[2][1] + m[3][1]);
    out = result;
    return out;
}

CRealPoint& transformVector(CRealPoint& out, const CMatrix4x4& matrix, const CRealPoint& p) {
    const auto& m = matrix.m;
    // Suits differences between points, which a translation must not change.
    const CRealPoint result(m[0][0] * p.x + m[1][0] * p.y + m[2][0],
                            m[0][1] * p.x + m[1][1] * p.y + m[2][1]);
    out = result;
    return out;
}

CRealRect& transformRect(CRealRect& out, const CMatrix4x4& matrix, const CRealRect& r) {
    CRealPoint topLeft;
    CRealPoint bottomRight;
    transformPoint(topLeft, matrix, r.getTopLeft());
    transformPoint(bottomRight, matrix, r.getBottomRight());
    out = CRealRect::fromCorners(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    return out;
}

CRealAnchorFrame& transformAnchorFrame(CRealAnchorFrame& out, const CMatrix4x4& matrix,
                                       const CRealAnchorFrame& frame) {
    CRealAnchorFrame result(frame.getPointCount());
    // Bounded by the frame's own count and by kPoints, so neither a short frame nor an excessive
    // count leads to an index past the end.
    for (int i = 0; i < frame.getPointCount() && i < CRealAnchorFrame::kPoints; ++i) {
        CRealPoint p;
        result.setPoint(i, transformPoint(p, matrix, frame.getPoint(i)));
    }
    out = result;
    return out;
}

double getMatrixScaleX(const CMatrix4x4& matrix) {
    // Reads one diagonal entry, which equals the scale just for matrices without rotation; a
    // quarter turn gives about 0. Mirroring gives a negative value.
    return matrix.m[0][0];
}

double getMatrixScaleY(const CMatrix4x4& matrix) {
    return matrix.m[1][1];
}

}  // namespace graphics
