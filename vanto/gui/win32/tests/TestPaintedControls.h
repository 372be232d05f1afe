#pragma once

#include "vanto/gui/CanvasWindow.h"

// Canvas windows and painters for the peers' tests.
namespace vanto::gui::win32::testing {

// A canvas window drawn by the painter (held), double buffered or not.
P<CCanvasWindow> newTestCanvas(ICanvasWindowPainter* painter, bool doubleBuffered);

// A painter that fills the canvas with one colour.
P<ICanvasWindowPainter> newFillPainter(CColor colour);

}  // namespace vanto::gui::win32::testing
