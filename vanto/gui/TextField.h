#pragma once

#include <cstdint>

#include "vanto/gui/GUIBuilder.h"
#include "vanto/gui/TextControl.h"
#include "vanto/gui/TextFieldInterfaces.h"

namespace vanto::gui {

// A read-only label showing its window text on one line, with a horizontal alignment (0 left,
// 1 centre, 2 right; other values are kept and shown left). The alignment is passed to the
// peer when one exists and read by every new peer. GUI thread only.
class CTextField : public CTextDisplay, public virtual ITextField, public virtual ITextAlignable {
public:
    CTextField(IValueList* properties, bool noProperties, std::int32_t flags,
               IWindowSystem* windowSystem);
    ~CTextField() override;

    // Not compared with the stored alignment: the peer hears every call.
    void setTextAlign(std::int32_t align) override;
    std::int32_t getTextAlign() const override { return m_align; }
    // The window's set-up with a property list: the alignment comes from "textAlign" (0 when
    // absent) when a list is given, then the text, parent and layout as for every window.
    void setUp(const String& text, IWindow* parent, ILayoutGroup* group,
               const P<ILayoutParams>& params, IValueList* properties);

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;
    P<ICoreTextField> m_peer;

private:
    std::int32_t m_align = kTextAlignLeft;
};

// A read-only label whose text wraps at word boundaries; its peer measures the wrapped
// height for the width it is given.
class CTextArea : public CTextField, public virtual ITextArea {
public:
    CTextArea(IValueList* properties, bool noProperties, std::int32_t flags,
              IWindowSystem* windowSystem);
    ~CTextArea() override;

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    P<ICoreTextArea> m_areaPeer;
};

}  // namespace vanto::gui
