#pragma once

#include <cstdint>

#include "vanto/gui/CheckBox.h"
#include "vanto/gui/SelectField.h"

// The portable check box and select field as the peers' tests make them, counting what their
// peer does to them.
namespace vanto::gui::win32::testing {

class CTestCheckBox : public CCheckBox {
public:
    CTestCheckBox(const String& text, bool checked);

    void setChecked(bool checked) override;

    // Calls of setChecked, from the program or the peer.
    std::int32_t setCheckedCalls = 0;
};

class CTestSelectField : public CSelectField {
public:
    CTestSelectField(const String& text, bool selected);

    // The peer's state as it shows it.
    bool peerIsSelected() const;
};

}  // namespace vanto::gui::win32::testing
