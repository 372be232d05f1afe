/*
 * Draws into an in-memory canvas and checks the context's state stack and its bitmap drawing. The
 * first half nests two saved states and unwinds them one pop too far; the second reuses the shift
 * matrix made there to show that drawing follows the current transformation.
 */
#include <gtest/gtest.h>

#include "graphics/EffectGraphicsContext.h"
#include "graphics/animation/tests/TestSupport.h"

namespace {

using graphics::EInterpolationMode;
using namespace graphics::animation::testing;

// Saved states bring back the transformation and the interpolation mode, innermost first.
TEST(EffectGraphicsContext, RestoresSavedStates) {
    CImageCanvas canvas(40, 40, *wxWHITE);
    graphics::TEffectGraphicsContext& context = canvas.context();
    context.setInterpolationMode(EInterpolationMode::LowQuality);
    context.PushState();
    context.setInterpolationMode(EInterpolationMode::Bicubic);
    wxGraphicsMatrix shift = context.CreateMatrix();
    shift.Translate(20, 0);
    context.SetTransform(shift);
    context.PushState();
    context.setInterpolationMode(EInterpolationMode::NearestNeighbor);
    EXPECT_EQ(context.getSavedStateCount(), 2);
    context.PopState();
    EXPECT_EQ(context.getInterpolationMode(), EInterpolationMode::Bicubic);
    double dx = 0;
    double dy = 0;
    // Transforming the origin yields just the translation, here the 20 set before the second push.
    context.GetTransform().TransformPoint(&dx, &dy);
    EXPECT_DOUBLE_EQ(dx, 20.0);
    context.PopState();
    EXPECT_EQ(context.getInterpolationMode(), EInterpolationMode::LowQuality);
    // Reads the matrix from the context behind getContext, so the restored state is checked there
    // too.
    context.getContext().GetTransform().Get(nullptr, nullptr, nullptr, nullptr, &dx, &dy);
    EXPECT_DOUBLE_EQ(dx, 0.0);
    // Restoring more than was saved changes nothing.
    context.PopState();
    EXPECT_EQ(context.getSavedStateCount(), 0);
    EXPECT_EQ(context.getInterpolationMode(), EInterpolationMode::LowQuality);

    // Bitmaps are drawn stretched into the rectangle, in the current transformation.
    context.SetTransform(shift);
    std::unique_ptr<wxBitmap> blue(solidBitmap(2, 2, 0, 0, 200));
    // Shifted by 20, the rectangle covers x 20 to 30 and y 10 to 30: the point 25, 20 is inside,
    // 5, 20 lies where it would be unshifted, and 25, 35 below it.
    context.DrawBitmap(*blue, 0, 10, 10, 20);
    // An invalid bitmap is expected to draw nothing; the white point checked at 25, 35 lies in its
    // rectangle.
    context.DrawBitmap(wxNullBitmap, 0, 0, 40, 40);
    const wxImage& image = canvas.finish();
    EXPECT_EQ(colourAt(image, 5, 20), *wxWHITE);
    EXPECT_PRED3(near, colourAt(image, 25, 20), wxColour(0, 0, 200), 2);
    EXPECT_EQ(colourAt(image, 25, 35), *wxWHITE);
}

}  // namespace
