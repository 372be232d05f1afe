#pragma once

#include <wx/brush.h>

#include "vanto/core/Object.h"
#include "vanto/gui/Color.h"
#include "vanto/gui/win32/WindowSystem.h"

namespace vanto::gui::win32 {

// A solid brush of one colour, shared through the window system's brush cache, which holds
// no reference: the last release takes the brush out of the cache. That release runs under
// the window system's lock, so getBrush never finds a brush that is being destroyed, and a
// brush may be released on any thread. A brush that outlives its window system forgets it
// and is then released plainly.
class CWindowSystem::CBrush : public CObject, public IWin32Brush {
public:
    // Only CWindowSystem::getBrush makes them.
    CBrush(CWindowSystem* windowSystem, CColor colour);
    ~CBrush() override;

    CBrush(const CBrush&) = delete;
    CBrush& operator=(const CBrush&) = delete;

    const wxBrush& getHandle() const override { return m_handle; }
    CColor getColour() const { return m_colour; }
    void release() const noexcept override;

private:
    friend class CWindowSystem;

    CWindowSystem* m_windowSystem;
    CColor m_colour;
    wxBrush m_handle;
};

}  // namespace vanto::gui::win32
