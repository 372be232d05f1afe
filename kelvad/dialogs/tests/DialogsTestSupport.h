#pragma once
// What the dialog tests share: the program's own default skin and a settings store (the fake
// application of the support tests), a registry fixture whose machine-wide file the test
// writes, and the driving of a modal dialog from inside its loop.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>

#include "kelvad/controls/tests/ControlsTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/Registry.h"

namespace dialogs_test {

using vanto::win32::CRegistry;
using vanto::win32::RegistryRoot;
using vanto::win32::RegistryValue;

inline std::vector<std::uint8_t> utf16Bytes(const std::u16string& text) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

// A string value as the registry stores it: UTF-16LE with its terminating zero.
inline RegistryValue stringValue(const std::u16string& text, std::uint32_t type = 1) {
    return {type, utf16Bytes(text + u'\0')};
}

// A machine-wide registry file written by the test, and a registry that reads it as the
// program does (the user's file first, then the read-only machine file).
class CRegistryFixture {
public:
    void SetMachineValue(const std::u16string& key, const std::u16string& name,
                         const RegistryValue& value) {
        CRegistry writer(MachineFile(), (m_folder.path() / "absent.sqlite").string());
        writer.setValue(RegistryRoot::kLocalMachine,
                        vanto::win32::splitRegistryPath(vanto::String(key.c_str())),
                        vanto::String(name.c_str()), value);
    }
    vanto::P<CRegistry> Open() {
        return vanto::newObject<CRegistry>((m_folder.path() / "user.sqlite").string(),
                                           MachineFile());
    }
    std::string MachineFile() const { return (m_folder.path() / "machine.sqlite").string(); }

private:
    vanto::testing::TemporaryFolder m_folder;
};

// Runs action, during which a modal dialog of type D is expected: drive gets it from inside
// its loop (and must end it). Answers whether such a dialog was shown.
template <class D>
bool whileModal(const std::function<void()>& action, const std::function<void(D&)>& drive) {
    bool shown = false;
    bool pending = true;
    wxTheApp->CallAfter([&] {
        pending = false;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* const dialog = dynamic_cast<D*>(window);
            if (dialog != nullptr && dialog->IsModal()) {
                shown = true;
                vanto::gui::win32::testing::yieldToEvents();
                drive(*dialog);
                return;
            }
        }
    });
    action();
    // A dialog that was never shown leaves the call pending: run it now, it finds none.
    vanto::gui::win32::testing::waitFor([&] { return !pending; });
    return shown;
}

inline void press(wxWindow& dialog, int id) {
    wxWindow* const button = dialog.FindWindow(id);
    ASSERT_TRUE(button) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

inline void tick(wxCheckBox& box) {
    box.SetValue(true);
    wxCommandEvent changed(wxEVT_CHECKBOX, box.GetId());
    changed.SetInt(1);
    changed.SetEventObject(&box);
    box.GetEventHandler()->ProcessEvent(changed);
}

inline void pressEscape(wxWindow& dialog) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(key);
}

inline std::string utf8(const std::u16string& text) {
    return wstringToUtf8(text);
}

inline std::string utf8(const wxString& text) {
    return text.ToStdString(wxConvUTF8);
}

}  // namespace dialogs_test
