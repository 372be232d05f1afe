/*
 * Connects a portable push button to a wxButton. Text goes to the toolkit with each "&" doubled
 * and comes back with the pairs folded, so callers see the text they set. A button event reflected
 * to the peer ends in firePress, which reaches the listeners and then the callbacks. The two free
 * functions find the parent window and the control id that a new control needs; other peers of
 * this back end call them too.
 */
#include "vanto/gui/win32/CoreButton.h"

#include <wx/button.h>

#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/gui/ControlPattern.h"
#include "vanto/gui/win32/ListenerCopy.h"
#include "vanto/gui/win32/WxConversions.h"

namespace vanto::gui::win32 {

namespace {

// The button's frame around its text: two 2-pixel edges and the inner margins.
constexpr std::int32_t kEdge = 2;
// Added once per size, so this is the margin of both sides together, while kEdge counts per side.
constexpr std::int32_t kExtraWidth = 8;
constexpr std::int32_t kExtraHeight = 6;

String replaceAll(const String& text, const char* from, const char* to) {
    std::string value = text.toStdString();
    const std::string pattern(from);
    const std::string replacement(to);
    // The search resumes behind the inserted text; from pos itself, turning "&" into "&&" would
    // find its own output for ever. "A&B" is hit at 1, becomes "A&&B", and the search goes on at
    // 3.
    for (std::size_t pos = value.find(pattern); pos != std::string::npos;
         pos = value.find(pattern, pos + replacement.size())) {
        value.replace(pos, pattern.size(), replacement);
    }
    return String::fromUTF8Bytes(value);
}

}  // namespace

wxWindow* parentWindowOf(IWindow& control) {
    IWindow* const parent = control.getParentWindow();
    const P<ICoreWindow> core = parent ? parent->getCoreWindow() : nullptr;
    auto* const win32 = strictCast<IWin32CoreWindow>(core.get());
    if (!win32) {
        throw CCastError(core.get(), typeid(IWin32CoreWindow));
    }
    if (auto* const holder = dynamic_cast<CCoreWindow*>(win32)) {
        return holder->childHostFor(control);
    }
    return win32->getHWND();
}

// The parent is used unchecked, so the control must have one with a core window.
// CCoreButton::create calls parentWindowOf first, which raises when that is not so.
std::int32_t allocateControlIdOf(IWindow& control) {
    const P<ICoreWindow> core = control.getParentWindow()->getCoreWindow();
    return strictCast<IWin32CoreWindow>(core.get())->allocateControlId();
}

P<CCoreButton> CCoreButton::create(IButton* portable, IWin32WindowSystem* windowSystem) {
    wxWindow* const parent = parentWindowOf(*portable);
    auto* const button = new wxButton(parent, allocateControlIdOf(*portable), wxString(),
                                      wxPoint(0, 0), wxSize(0, 0), wxCLIP_SIBLINGS);
    button->Show(portable->isVisible());
    return newObject<CCoreButton>(portable, windowSystem, button);
}

CCoreButton::CCoreButton(IButton* portable, IWin32WindowSystem* windowSystem, wxWindow* window)
    : CCoreWindow(portable, windowSystem, window, true), m_portableButton(portable) {
    setText(portable->getText());
    copyListenerEntries(m_listeners, portable->getButtonListeners().get());
}

void CCoreButton::addButtonListenerStrong(IButtonListener* listener) {
    m_listeners.add(listener, true);
}

void CCoreButton::addButtonListener(IButtonListener* listener) {
    m_listeners.add(listener, false);
}

bool CCoreButton::removeButtonListener(IButtonListener* listener) {
    return m_listeners.remove(listener);
}

void CCoreButton::setText(const String& text) {
    CCoreWindow::setText(replaceAll(text, "&", "&&"));
}

String CCoreButton::getText() {
    return replaceAll(CCoreWindow::getText(), "&&", "&");
}

CSize CCoreButton::contentToWindowSize(CSize size) {
    // A text of 50 by 16 gives 50 + 4 + 8 = 62 by 16 + 4 + 6 = 26 before the toolkit's minimum is
    // applied.
    CSize framed{size.width + 2 * kEdge + kExtraWidth, size.height + 2 * kEdge + kExtraHeight};
    // The toolkit's buttons need their own frame; never less than that.
    if (auto* const control = wxDynamicCast(m_window, wxControl)) {
        const wxSize least = control->GetSizeFromTextSize(wxSize(size.width, size.height));
        framed.width = std::max(framed.width, least.GetWidth());
        framed.height = std::max(framed.height, least.GetHeight());
    }
    return framed;
}

SLayoutSize CCoreButton::getSizeOfType(ESizeType type) {
    if (type == kMaximumSize) {
        return SLayoutSize{-1, -1, true, true};
    }
    // getText folds "&&" back, so an ampersand is measured as the single character that shows.
    const CSize size = contentToWindowSize(measureText(getText(), nullptr));
    return SLayoutSize{size.width, size.height, true, true};
}

void CCoreButton::firePress() {
    // m_portableButton is a plain pointer: without this reference, a listener that drops the last
    // one would leave the callbacks with a dead button.
    const P<IButton> button(m_portableButton);
    tellListeners<IButton>(*button, m_listeners, [](IButtonListener& listener, IButton& b) {
        listener.buttonPressed(b);
    });
    fireCallbacks(button->getCallbacks(), *button);
}

bool CCoreButton::onReflectedCommand(wxCommandEvent& event) {
    if (event.GetEventType() == wxEVT_BUTTON) {
        firePress();
    }
    return CCoreWindow::onReflectedCommand(event);
}

}  // namespace vanto::gui::win32
