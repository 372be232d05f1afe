#pragma once

#include <wx/brush.h>

#include "vanto/core/IBase.h"

namespace vanto::gui::win32 {

// A solid brush of the back end, shared by every window that paints a background of its
// colour. The wx brush is borrowed: it lives as long as the brush object.
class IWin32Brush : public virtual IBase {
public:
    virtual const wxBrush& getHandle() const = 0;
};

}  // namespace vanto::gui::win32
