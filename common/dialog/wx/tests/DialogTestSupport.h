#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include <string>

#include "common/skin/BaseSkinProvider.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/SkinTraverser.h"
#include "common/skin/tests/TestDisplay.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::dialog::wx::testing {

namespace gt = vanto::gui::win32::testing;

inline std::string resourcePath(const std::string& relative) {
    return std::string(TW_RESOURCE_DIR) + "/" + relative;
}

inline wxBitmap resourceBitmap(const std::string& relative) {
    return wxBitmap(wxImage(resourcePath(relative), wxBITMAP_TYPE_PNG));
}

// The suite's default skin, as the editor modules load it.
inline vanto::P<vanto::gui::IBaseSkinProvider> defaultSkin() {
    static const vanto::P<vanto::gui::IBaseSkinProvider> skin =
        vanto::newObject<common::skin::CBaseSkinProvider>(*vanto::uriOfNativePath(
            vanto::String::fromUTF8Bytes(resourcePath("skins/default/default/baseskin/"))));
    return skin;
}

// Skins the window tree in the default skin; the traverser lives as long as the test keeps it.
inline std::shared_ptr<common::skin::CBaseSkinTraverser> skinWindow(wxWindow& window) {
    auto traverser = std::make_shared<common::skin::CBaseSkinTraverser>(
        std::make_shared<common::skin::CBaseSkinMessageOverride>(), defaultSkin());
    traverser->skinWindow(&window);
    return traverser;
}

// Shows the window, lets it paint and writes its picture to build/screenshots/NAME.png; the
// picture of the client area is returned.
inline wxImage screenshot(wxWindow& window, const std::string& name) {
    window.Show();
    gt::yieldToEvents();
    const wxImage picture = gt::captureWindow(window);
    gt::saveScreenshot(picture, name);
    return picture;
}

}  // namespace common::dialog::wx::testing
