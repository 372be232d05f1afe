/*
 * Translates between wx key codes and virtual keys, and answers key state questions in virtual
 * keys. Both directions compute the regular ranges (letters, digits, function keys, numpad digits)
 * and search the kKeys table for the rest, with 0 meaning no match. CWxKeyStateSource translates a
 * virtual key back to wx and asks the toolkit whether it is down. Because several wx keys can
 * share a virtual key, a round trip may end at a different wx key.
 */
#include "vanto/gui/win32/VirtualKeys.h"

#include <wx/defs.h>
#include <wx/utils.h>

#include <array>
#include <utility>

namespace vanto::gui::win32 {

namespace {

// wx key codes and the system layer's virtual keys that are not letters, digits, numpad
// digits or function keys.
constexpr std::array<std::pair<int, std::int32_t>, 47> kKeys{{
    {WXK_BACK, 8},
    {WXK_TAB, 9},
    {WXK_RETURN, 13},
    {WXK_NUMPAD_ENTER, 13},
    {WXK_SHIFT, 16},
    {WXK_CONTROL, 17},
    {WXK_ALT, 18},
    {WXK_PAUSE, 19},
    {WXK_CAPITAL, 20},
    {WXK_ESCAPE, 27},
    {WXK_SPACE, 32},
    {WXK_PAGEUP, 33},
    {WXK_PAGEDOWN, 34},
    {WXK_END, 35},
    {WXK_HOME, 36},
    {WXK_LEFT, 37},
    {WXK_UP, 38},
    {WXK_RIGHT, 39},
    {WXK_DOWN, 40},
    {WXK_INSERT, 45},
    {WXK_DELETE, 46},
    {WXK_WINDOWS_LEFT, 91},
    {WXK_WINDOWS_RIGHT, 92},
    {WXK_WINDOWS_MENU, 93},
    {WXK_MULTIPLY, 106},
    {WXK_NUMPAD_MULTIPLY, 106},
    {WXK_ADD, 107},
    {WXK_NUMPAD_ADD, 107},
    {WXK_SUBTRACT, 109},
    {WXK_NUMPAD_SUBTRACT, 109},
    {WXK_DECIMAL, 110},
    {WXK_NUMPAD_DECIMAL, 110},
    {WXK_DIVIDE, 111},
    {WXK_NUMPAD_DIVIDE, 111},
    {WXK_NUMLOCK, 144},
    {WXK_SCROLL, 145},
    {';', 186},
    {'=', 187},
    {',', 188},
    {'-', 189},
    {'.', 190},
    {'/', 191},
    {'`', 192},
    {'[', 219},
    {'\\', 220},
    {']', 221},
    {'\'', 222},
}};

// The function keys take up the virtual keys 112 to 135 without a gap, which lets both directions
// use a plain offset.
constexpr std::int32_t kFunctionKeyCount = 24;
constexpr std::int32_t kF1VirtualKey = 112;
constexpr std::int32_t kNumpad0VirtualKey = 96;

}  // namespace

std::int32_t virtualKeyOfWxKey(int wxKey) {
    if ((wxKey >= 'A' && wxKey <= 'Z') || (wxKey >= '0' && wxKey <= '9')) {
        return wxKey;
    }
    if (wxKey >= 'a' && wxKey <= 'z') {
        // Lower case is folded to upper case: 'a' is 97 and becomes 65, the code of 'A'.
        return wxKey - ('a' - 'A');
    }
    if (wxKey >= WXK_F1 && wxKey < WXK_F1 + kFunctionKeyCount) {
        // F5 is four past F1 and so gives 116.
        return kF1VirtualKey + (wxKey - WXK_F1);
    }
    if (wxKey >= WXK_NUMPAD0 && wxKey <= WXK_NUMPAD9) {
        return kNumpad0VirtualKey + (wxKey - WXK_NUMPAD0);
    }
    for (const auto& [key, virtualKey] : kKeys) {
        if (key == wxKey) {
            return virtualKey;
        }
    }
    return 0;
}

int wxKeyOfVirtualKey(std::int32_t virtualKey) {
    // Lower-case codes are not accepted in this direction, because those numbers have other
    // meanings as virtual keys: 97 is 'a' as a character but numpad 1 here, and 112 is 'p' but F1.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        return virtualKey;
    }
    if (virtualKey >= kF1VirtualKey && virtualKey < kF1VirtualKey + kFunctionKeyCount) {
        return WXK_F1 + (virtualKey - kF1VirtualKey);
    }
    if (virtualKey >= kNumpad0VirtualKey && virtualKey <= kNumpad0VirtualKey + 9) {
        return WXK_NUMPAD0 + (virtualKey - kNumpad0VirtualKey);
    }
    // The first match wins, so the order of kKeys matters: 13 gives WXK_RETURN, not
    // WXK_NUMPAD_ENTER, and 106 gives WXK_MULTIPLY. Swapping such a pair would change which key is
    // asked for its state.
    for (const auto& [key, vk] : kKeys) {
        if (vk == virtualKey) {
            return key;
        }
    }
    return 0;
}

bool CWxKeyStateSource::isVirtualKeyDown(std::int32_t virtualKey) {
    const int key = wxKeyOfVirtualKey(virtualKey);
    // A virtual key without a wx counterpart counts as up, and the toolkit is not asked about code
    // 0.
    return key != 0 && wxGetKeyState(static_cast<wxKeyCode>(key));
}

// There is one source of key states here, so the asynchronous question gets the same answer as the
// ordinary one.
bool CWxKeyStateSource::isVirtualKeyDownAsync(std::int32_t virtualKey) {
    return isVirtualKeyDown(virtualKey);
}

}  // namespace vanto::gui::win32
