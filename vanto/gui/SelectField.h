#pragma once

#include <cstdint>

#include "vanto/gui/GUIBuilder.h"
#include "vanto/gui/SelectFieldInterfaces.h"
#include "vanto/gui/TextControl.h"

namespace vanto::gui {

// The portable radio button: one field of a group (a ring of windows) in which at most one
// field is selected. Selecting a field clears the selected others of its group first; every
// change of the selected state fires the field's callbacks (last added first), whoever made
// it. The field holds its group. GUI thread only.
class CSelectField : public CTextDisplay,
                     public virtual ISelectField,
                     public virtual ISelectGroupMember {
public:
    CSelectField(IValueList* properties, bool noProperties, std::int32_t flags,
                 IWindowSystem* windowSystem);
    ~CSelectField() override;

    void setGroup(IWindowSequence* group) override;
    P<IWindowSequence> getGroup() const override { return m_group; }
    void setSelected(bool selected) override;
    bool isSelected() const override { return m_selected; }
    Callbacks& getCallbacks() override { return m_callbacks; }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    // Clears every other selected field of the group, visiting each field once in the
    // group's order from its first window.
    void deselectOthers();

    P<ICoreSelectField> m_peer;
    P<IWindowSequence> m_group;
    bool m_selected = false;
    Callbacks m_callbacks;
};

}  // namespace vanto::gui
