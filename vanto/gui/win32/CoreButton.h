#pragma once

#include "vanto/core/FrailArray.h"
#include "vanto/gui/ButtonInterfaces.h"
#include "vanto/gui/win32/CoreWindow.h"

namespace vanto::gui::win32 {

// The peer of a portable push button: a wxButton. Each click tells the button listeners (last
// added first), then the portable button's callbacks (newest first), with the portable button
// held meanwhile. "&" in the text shows as itself: no mnemonics. GUI thread only.
class CCoreButton : public CCoreWindow, public virtual ICoreButton {
public:
    static P<CCoreButton> create(IButton* portable, IWin32WindowSystem* windowSystem);

    CCoreButton(IButton* portable, IWin32WindowSystem* windowSystem, wxWindow* window);

    void addButtonListenerStrong(IButtonListener* listener) override;
    void addButtonListener(IButtonListener* listener) override;
    bool removeButtonListener(IButtonListener* listener) override;

    void setText(const String& text) override;
    String getText() override;
    SLayoutSize getSizeOfType(ESizeType type) override;
    CSize contentToWindowSize(CSize size) override;

    // Tells the listeners and callbacks of one press.
    void firePress();

protected:
    bool onReflectedCommand(wxCommandEvent& event) override;
    IButton* portableButton() const { return m_portableButton; }

private:
    IButton* m_portableButton;
    TFrailArray<IButtonListener> m_listeners;
};

// The parent's wx window of a control's peer: the portable parent's core window (or the inner
// window it keeps its children in, CCoreWindow::childHostFor). Raises
// CCastError when that is not a window of this back end.
wxWindow* parentWindowOf(IWindow& control);
// The next control id of the control's parent.
std::int32_t allocateControlIdOf(IWindow& control);

}  // namespace vanto::gui::win32
