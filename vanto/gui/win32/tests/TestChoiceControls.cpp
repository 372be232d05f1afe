/*
 * Portable choice controls with a starting state, set up so that a test can tell its own calls
 * from the peer's and read what the peer shows.
 */
#include "vanto/gui/win32/tests/TestChoiceControls.h"

#include "vanto/core/Cast.h"

namespace vanto::gui::win32::testing {

CTestCheckBox::CTestCheckBox(const String& text, bool checked)
    : CCheckBox(nullptr, true, 0, nullptr) {
    setText(text);
    // The qualified call bypasses the override, so the starting state is not counted and
    // setCheckedCalls is still 0.
    CCheckBox::setChecked(checked);
}

void CTestCheckBox::setChecked(bool checked) {
    ++setCheckedCalls;
    CCheckBox::setChecked(checked);
}

CTestSelectField::CTestSelectField(const String& text, bool selected)
    : CSelectField(nullptr, true, 0, nullptr) {
    setText(text);
    setSelected(selected);
}

bool CTestSelectField::peerIsSelected() const {
    const P<ICoreWindow> core = getCoreWindow();
    auto* const peer = interfaceCast<ICoreSelectField>(core.get());
    // False as well when there is no select field peer to ask.
    return peer && peer->isSelected();
}

}  // namespace vanto::gui::win32::testing
