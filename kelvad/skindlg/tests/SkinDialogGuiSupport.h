#pragma once
// What the dialog tests with windows share: the painters scale by the desktop's monitors,
// which wx reports once this has run.

#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/win32/SystemInformation.h"

namespace skindlg_test {

inline void useWxDisplaySource() {
    if (auto* const information =
            dynamic_cast<vanto::win32::CSystemInformation*>(vanto::getSystemInformation().get())) {
        information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
    }
}

}  // namespace skindlg_test
