/*
 * Checks the matrix, transform stack, hit test and rounding functions against numpy and against
 * values worked out by hand. The numpy test builds each matrix twice, once in C++ and once from an
 * expression evaluated by a Python script, then compares the product, inverse, determinant and
 * transformed points. The remaining tests pin down conventions that callers depend on: the order
 * of factors, output written over an input, which edges count as inside, and what a singular
 * matrix gives. Points are row vectors, so the leftmost factor of a product acts first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/HitTests.h"
#include "graphics/Matrix4x4.h"
#include "graphics/RealMath.h"
#include "graphics/TransformStack.h"
#include "vanto/data/tests/PythonRunner.h"

namespace {

using namespace graphics;

// Multiplies from left to right starting at the identity, so the first factor listed is the first
// applied to a point. An empty list gives the identity.
CMatrix4x4 product(std::initializer_list<CMatrix4x4> factors) {
    CMatrix4x4 result = makeIdentityMatrix();
    for (const CMatrix4x4& factor : factors) {
        multiplyMatrices(result, result, factor);
    }
    return result;
}

// A tolerance of 0 demands equal elements; a failure names the row and column that differ.
void expectMatrixNear(const CMatrix4x4& actual, const CMatrix4x4& expected, double tolerance) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance)
                << "m[" << r << "][" << c << "]";
        }
    }
}

void expectPoint(const CRealPoint& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
}

// Each case builds a matrix here and names the same product for numpy, whose row-vector
// convention (p @ A @ B applies A first) is the one of the matrices.
struct NumpyCase {
    // Evaluated by the Python script, so it may use only T, S, R and the @ operator, and must list
    // its factors in the same order as the C++ product.
    std::string expression;
    CMatrix4x4 matrix;
};

// Prints one line of 37 numbers per expression: 16 for the matrix by rows, 16 for its inverse, the
// determinant, then x and y of the transformed point and of the transformed vector. The vector has
// 0 as its last coordinate, which cancels the translation row. Changing this order means changing
// the indices read in the test below.
const char* const kNumpyScript = R"(
import sys, numpy as np
def T(dx, dy):
    m = np.identity(4); m[3, 0] = dx; m[3, 1] = dy; return m
def S(sx, sy):
    return np.diag([sx, sy, 1.0, 1.0])
def R(a):
    m = np.identity(4); c, s = np.cos(a), np.sin(a)
    m[0, 0] = c; m[0, 1] = s; m[1, 0] = -s; m[1, 1] = c; return m
for expression in sys.argv[1:]:
    m = eval(expression)
    p = np.array([3.5, -2.25, 1.0, 1.0]) @ m
    v = np.array([3.5, -2.25, 1.0, 0.0]) @ m
    values = list(m.flatten()) + list(np.linalg.inv(m).flatten()) + [np.linalg.det(m), p[0], p[1], v[0], v[1]]
    print(' '.join(repr(float(x)) for x in values))
)";

TEST(Matrix4x4, ProductsInversesAndTransformsAgreeWithNumpy) {
    const double a = 0.7;
    const std::vector<NumpyCase> cases = {
        {"T(5, 7)", makeTranslationMatrix(5, 7)},
        {"S(2, 4)", makeScaleMatrix(2, 4)},
        {"R(0.7)", makeRotationMatrix(a)},
        {"T(-3, 2) @ R(0.7) @ T(3, -2)",
         product(
             {makeTranslationMatrix(-3, 2), makeRotationMatrix(a), makeTranslationMatrix(3, -2)})},
        {"S(0.5, 1.5) @ R(-1.2) @ T(4.25, -8) @ S(3, 3)",
         product({makeScaleMatrix(0.5, 1.5), makeRotationMatrix(-1.2),
                  makeTranslationMatrix(4.25, -8), makeScaleMatrix(3, 3)})},
        {"R(2.5) @ S(-1, 1) @ T(0.125, 9.5)",
         product(
             {makeRotationMatrix(2.5), makeScaleMatrix(-1, 1), makeTranslationMatrix(0.125, 9.5)})},
    };
    std::vector<std::string> expressions;
    for (const NumpyCase& c : cases) {
        expressions.push_back(c.expression);
    }
    const auto result =
        vanto::testing::runPythonWith(vanto::testing::systemPython(), kNumpyScript, expressions);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::istringstream lines(result.output);
    // The script prints its lines in argument order, so walking the cases again pairs each one
    // with its own line.
    for (const NumpyCase& c : cases) {
        SCOPED_TRACE(c.expression);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream numbers(line);
        std::vector<double> values;
        for (double value; numbers >> value;) {
            values.push_back(value);
        }
        ASSERT_EQ(values.size(), 37u);
        CMatrix4x4 expected;
        CMatrix4x4 expectedInverse;
        for (int i = 0; i < 16; ++i) {
            // Row is i / 4 and column i % 4: value 12 goes to m[3][0], where the x translation
            // sits.
            expected.m[i / 4][i % 4] = values[i];
            expectedInverse.m[i / 4][i % 4] = values[16 + i];
        }
        expectMatrixNear(c.matrix, expected, 1e-9);
        CMatrix4x4 inverse;
        ASSERT_TRUE(invertMatrixChecked(inverse, c.matrix));
        expectMatrixNear(inverse, expectedInverse, 1e-6);
        // The tolerance scales with the determinant; the absolute value keeps it positive for the
        // mirrored case, whose determinant is -1.
        EXPECT_NEAR(matrixDeterminant(c.matrix), values[32], 1e-6 * std::fabs(values[32]));
        CRealPoint p;
        transformPoint(p, c.matrix, {3.5, -2.25});
        EXPECT_NEAR(p.x, values[33], 1e-9);
        EXPECT_NEAR(p.y, values[34], 1e-9);
        transformVector(p, c.matrix, {3.5, -2.25});
        EXPECT_NEAR(p.x, values[35], 1e-9);
        EXPECT_NEAR(p.y, values[36], 1e-9);
    }
}

TEST(Matrix4x4, BuildersAndTransforms) {
    CRealPoint p;
    expectPoint(transformPoint(p, makeTranslationMatrix(5, 7), {1, 1}), 6, 8);
    // A vector ignores the translation, so (1, 1) stays as it is where the point above moved to
    // (6, 8).
    expectPoint(transformVector(p, makeTranslationMatrix(5, 7), {1, 1}), 1, 1);
    expectPoint(transformPoint(p, makeTranslationMatrixFromPoint({-2, 3}), {1, 1}), -1, 4);
    transformPoint(p, makeRotationMatrix(std::numbers::pi / 2), {1, 0});
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);

    // The arguments run column by column: the 5 ending the first group of four lands in m[3][0].
    const CMatrix4x4 columns =
        makeMatrixFromColumns({1, 0, 0, 5, 0, 1, 0, 7, 0, 0, 1, 0, 0, 0, 0, 1});
    expectMatrixNear(columns, makeTranslationMatrix(5, 7), 0);
    EXPECT_DOUBLE_EQ(getMatrixScaleX(makeScaleMatrix(2, 4)), 2);
    EXPECT_DOUBLE_EQ(getMatrixScaleY(makeScaleMatrix(2, 4)), 4);

    // The product may be written over either factor.
    CMatrix4x4 m = makeTranslationMatrix(1, 2);
    // Translation first, then scale: the origin goes to (1, 2) and then to (2, 6).
    multiplyMatrices(m, m, makeScaleMatrix(2, 3));
    expectPoint(transformPoint(p, m, {0, 0}), 2, 6);
    m = makeTranslationMatrix(1, 2);
    // The reversed product applies the scale first, which leaves the origin alone, so only the
    // shift to (1, 2) shows.
    multiplyMatricesReversed(m, m, makeScaleMatrix(2, 3));
    expectPoint(transformPoint(p, m, {0, 0}), 1, 2);
    CMatrix4x4 copy;
    expectMatrixNear(copyMatrix(copy, m), m, 0);

    CRealRect r;
    // The half turn negates the size along with the corner, and the result is not normalised to a
    // positive width and height.
    transformRect(r, makeRotationMatrix(std::numbers::pi), {1, 2, 3, 4});
    EXPECT_NEAR(r.x, -1, 1e-12);
    EXPECT_NEAR(r.y, -2, 1e-12);
    EXPECT_NEAR(r.width, -3, 1e-12);
    EXPECT_NEAR(r.height, -4, 1e-12);

    CRealAnchorFrame frame(0, 0, 10, 20, 9);
    CRealAnchorFrame moved(0);
    transformAnchorFrame(moved, makeTranslationMatrix(5, -5), frame);
    ASSERT_EQ(moved.getPointCount(), 9);
    for (int i = 0; i < 9; ++i) {
        expectPoint(moved.getPoint(i), frame.getPoint(i).x + 5, frame.getPoint(i).y - 5);
    }
}

TEST(Matrix4x4, InversionRejectsNearlySingularMatrices) {
    CMatrix4x4 inverse;
    ASSERT_TRUE(invertMatrixChecked(inverse, makeScaleMatrix(2, 4)));
    expectMatrixNear(inverse, makeScaleMatrix(0.5, 0.25), 1e-7);
    EXPECT_TRUE(invertMatrixChecked(inverse, makeScaleMatrix(0.001, 1)));
    EXPECT_NEAR(inverse.m[0][0], 1000, 1e-3);
    // Starting from the identity shows that a refused inversion writes zeros to the output instead
    // of leaving its old content. A determinant of 0.001 was still accepted above; 0.00001 is
    // refused.
    inverse = makeIdentityMatrix();
    EXPECT_FALSE(invertMatrixChecked(inverse, makeScaleMatrix(0.00001, 1)));
    expectMatrixNear(inverse, makeZeroMatrix(), 0);
    expectMatrixNear(invertMatrix(inverse, makeZeroMatrix()), makeZeroMatrix(), 0);
    // In place.
    CMatrix4x4 m = makeTranslationMatrix(3, 4);
    invertMatrix(m, m);
    expectMatrixNear(m, makeTranslationMatrix(-3, -4), 1e-7);
}

// The last matrix pushed acts first on a point. Pushing the shift to c, the rotation and the shift
// by -c therefore moves c to the origin, turns, and moves back, which leaves c fixed.
TEST(TransformStack, PushesPutTheMatrixInFrontAndResetForgets) {
    const CRealPoint c(40, -15);
    CTransformStack stack;
    stack.pushTransform(makeTranslationMatrixFromPoint(c));
    stack.pushTransform(makeRotationMatrix(degToRad(33)));
    stack.pushTransform(makeTranslationMatrixFromPoint(c.negate()));
    EXPECT_EQ(stack.getSavedCount(), 3u);
    CRealPoint p;
    transformPoint(p, stack.getCurrent(), c);
    EXPECT_NEAR(p.x, c.x, 1e-9);
    EXPECT_NEAR(p.y, c.y, 1e-9);
    // (c + (10, 0)) turns about c by 33 degrees towards the y axis.
    transformPoint(p, stack.getCurrent(), {c.x + 10, c.y});
    EXPECT_NEAR(p.x, c.x + 10 * std::cos(degToRad(33)), 1e-9);
    EXPECT_NEAR(p.y, c.y + 10 * std::sin(degToRad(33)), 1e-9);
    expectMatrixNear(stack.getCurrent(),
                     product({makeTranslationMatrixFromPoint(c.negate()),
                              makeRotationMatrix(degToRad(33)), makeTranslationMatrixFromPoint(c)}),
                     1e-12);
    stack.reset();
    EXPECT_EQ(stack.getSavedCount(), 0u);
    expectMatrixNear(stack.getCurrent(), makeIdentityMatrix(), 0);
}

TEST(HitTests, RectanglesPointsAndCircles) {
    const CRealRect r(10, 20, 30, 40);
    struct ContainsCase {
        CRealPoint p;
        bool inside;
    };
    // Left and top edges are inside, right and bottom edges outside: x runs from 10 up to but not
    // including 40, y from 20 up to 60. An unrotated hit test must agree with containsPoint.
    for (const ContainsCase& c :
         {ContainsCase{{10, 20}, true}, ContainsCase{{39.999, 59.999}, true},
          ContainsCase{{40, 30}, false}, ContainsCase{{20, 60}, false},
          ContainsCase{{9.999, 30}, false}}) {
        EXPECT_EQ(rotatedRectContains(r, 0, c.p), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(r.containsPoint(c.p), c.inside);
    }
    // Just outside the left edge, yet inside the rectangle turned by 45 degrees about its
    // centre (25, 40); a point inside the top-left corner falls outside the turned one.
    const CRealPoint nearCorner(8, 40);
    // The point lies 17 left of the centre, beyond the half width of 15. Seen along the axes
    // turned by 45 degrees it is about 12.02 away on each, within the halves 15 and 20.
    EXPECT_FALSE(rotatedRectContains(r, 0, nearCorner));
    EXPECT_TRUE(rotatedRectContains(r, 45, nearCorner));
    EXPECT_FALSE(rotatedRectContains(r, 45, {10.5, 20.5}));

    // Half the tolerance goes to each side: with 2 the rectangle spans 9 to 41 by 19 to 61, while
    // with 1.9 it starts at 9.05 and misses x = 9.
    EXPECT_TRUE(rectContainsWithTolerance(r, {9, 19}, 2));
    EXPECT_FALSE(rectContainsWithTolerance(r, {9, 19}, 1.9));
    EXPECT_TRUE(rectContainsWithTolerance(r, {40.9, 60.9}, 2));
    EXPECT_FALSE(rectContainsWithTolerance(r, {41, 60}, 2));

    // Sharing an edge at x = 40 is no intersection, and neither is a rectangle of zero width lying
    // inside.
    EXPECT_TRUE(rectsIntersect(r, {39, 59, 5, 5}));
    EXPECT_FALSE(rectsIntersect(r, {40, 20, 5, 5}));
    EXPECT_FALSE(rectsIntersect(r, {15, 25, 0, 5}));

    // The sizes act as diameters: two circles of 4 overlap with centres 3.9 apart, but merely
    // touch at 4, which does not count.
    EXPECT_TRUE(circlesOverlap({0, 0}, 4, {3.9, 0}, 4));
    EXPECT_FALSE(circlesOverlap({0, 0}, 4, {4, 0}, 4));

    CRealPoint fitted;
    // The second size is scaled by the smaller of the two ratios, keeping its proportions: 200 by
    // 100 shrinks by 0.5, and 20 by 50 grows by 2, not 5.
    fitSize(fitted, {100, 100}, {200, 100});
    expectPoint(fitted, 100, 50);
    fitSize(fitted, {100, 100}, {20, 50});
    expectPoint(fitted, 40, 100);

    EXPECT_DOUBLE_EQ(vectorLength({3, 4}), 5);
    expectPoint(normalizeVector({3, 4}), 0.6, 0.8);
    // A vector this short becomes zero rather than a unit vector.
    expectPoint(normalizeVector({0.00001, 0}), 0, 0);
    expectPoint(rotateQuarterTurn(1, 0), 0, 1);
    expectPoint(rotateQuarterTurn(0, 2), -2, 0);
}

TEST(RealMath, AnglesRoundingAndTolerances) {
    EXPECT_DOUBLE_EQ(degToRad(180), std::numbers::pi);
    EXPECT_DOUBLE_EQ(radToDeg(std::numbers::pi / 2), 90);
    EXPECT_EQ(roundHalfUp(2.5), 3);
    // Halves round towards positive infinity, not away from zero, so -2.5 gives -2 while -2.51
    // gives -3.
    EXPECT_EQ(roundHalfUp(-2.5), -2);
    EXPECT_EQ(roundHalfUp(-2.51), -3);
    EXPECT_TRUE(nearlyEqual(1.0, 1.0005, 0.001));
    EXPECT_FALSE(nearlyEqual(1.0, 1.002, 0.001));
    EXPECT_TRUE(nearlyZero(-0.0009, 0.001));
    // The bound itself is excluded: a value equal to the tolerance is not nearly zero.
    EXPECT_FALSE(nearlyZero(0.001, 0.001));
}

}  // namespace
