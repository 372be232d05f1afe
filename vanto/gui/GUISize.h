#pragma once

#include "vanto/core/IBase.h"
#include "vanto/data/Rect.h"

namespace vanto::gui {

class IWindow;

// A size that depends on a window, such as the extent of a text in the window's font. In a
// computed size -1 stands for a dimension that is not set.
class IGUISize : public virtual IBase {
public:
    virtual CSize computeSize(IWindow& window) = 0;
};

}  // namespace vanto::gui
