#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/gui/MessageBoxInterfaces.h"
#include "vanto/gui/win32/DialogOwner.h"

namespace vanto::gui::win32 {

// The wx style of a message box: its icon and its buttons. Retry/Cancel is an OK/Cancel box
// whose OK reads "Retry"; Abort/Retry/Ignore a Yes/No/Cancel box whose buttons read "Retry",
// "Ignore" and "Abort", so that Escape, which answers the Cancel button, aborts.
long messageBoxStyleOf(std::int32_t icon, std::int32_t buttons);

// The result code of the box's answer (a wx button id). An answer that names none of the
// set's buttons means the box could not be shown: a set with Cancel or Abort then answers
// Cancel, so that a question such as "overwrite?" is never taken as consent; other sets
// answer OK.
std::int32_t messageBoxResultOf(std::int32_t buttons, int answer);

// The message box on wx's message dialog. A plain object, not a window; show is modal and runs
// on the GUI thread only: shown from any other thread, or without a running GUI, the box
// counts as not shown. Raises nothing.
class CMessageBox : public CObject, public virtual IMessageBox {
public:
    CMessageBox(const String& title, const String& text, std::int32_t icon, std::int32_t buttons);

    void setFrailOwner(IWindow* owner) override { m_owner.setFrail(owner); }
    void setOwner(IWindow* owner) override { m_owner.setHeld(owner); }
    P<IWindow> getOwner() const override { return m_owner.get(); }
    void setText(const String& text) override { m_text = text; }
    String getText() const override { return m_text; }
    void setTitle(const String& title) override { m_title = title; }
    String getTitle() const override { return m_title; }
    void setIcon(std::int32_t kind) override { m_icon = kind; }
    std::int32_t getIcon() const override { return m_icon; }
    void setButtons(std::int32_t set) override { m_buttons = set; }
    std::int32_t getButtons() const override { return m_buttons; }
    std::int32_t show() override;
    std::int32_t getResult() const override { return m_result; }

private:
    CDialogOwner m_owner;
    String m_text;
    String m_title;
    std::int32_t m_icon;
    std::int32_t m_buttons;
    std::int32_t m_result = kMessageResultNone;
};

}  // namespace vanto::gui::win32
