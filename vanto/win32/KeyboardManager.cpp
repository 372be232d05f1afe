#include "vanto/win32/KeyboardManager.h"

#include <cstdint>

#include "vanto/core/Ptr.h"

namespace vanto {

void TGlobalObjectCreator<IKeyboardManager>::create(P<IKeyboardManager>& out) {
    out = newObject<win32::CKeyboardManager>();
}

}  // namespace vanto

namespace vanto::win32 {
namespace {

struct NamedKey {
    std::int32_t code;
    const char* name;
};

constexpr NamedKey kNamedKeys[] = {
    {8, "Backspace"},
    {9, "Tab"},
    {27, "Escape"},
    {32, "Space"},
    {-1, "Enter"},
    {-2, "Control"},
    {-3, "Shift"},
    {-4, "Alt"},
    {-5, "Pause"},
    {-6, "PageDown"},
    {-7, "PageUp"},
    {-8, "End"},
    {-9, "Home"},
    {-10, "LeftArrow"},
    {-11, "RightArrow"},
    {-12, "UpArrow"},
    {-13, "DownArrow"},
    {-14, "Insert"},
    {-15, "Delete"},
    {-18, "Add"},
    {-19, "Subtract"},
    {-20, "NumpadAdd"},
    {-21, "NumpadSubtract"},
    {-16, "Applications"},
    {-17, "Sleep"},
    {-60, "BrowserBack"},
    {-61, "BrowserForward"},
    {-62, "BrowserRefresh"},
    {-63, "BrowserStop"},
    {-64, "BrowserSearch"},
    {-65, "Favorites"},
    {-66, "BrowserHome"},
    {-67, "VolumeMute"},
    {-68, "VolumeDown"},
    {-69, "VolumeUp"},
    {-70, "MediaNext"},
    {-71, "MediaPrev"},
    {-72, "MediaStop"},
    {-73, "MediaPlayPause"},
    {-74, "Mail"},
    {-75, "MediaSelect"},
    {-76, "LaunchApp1"},
    {-77, "LaunchApp2"},
};

constexpr std::int32_t kFunctionKeyCount = 24;
// F1 has this code; each further function key the next lower one.
constexpr std::int32_t kF1Code = -31;

}  // namespace

CKeyboardManager::CKeyboardManager() {
    for (const NamedKey& key : kNamedKeys) {
        addKey(key.code, String(key.name));
    }
    for (std::int32_t i = 0; i < kFunctionKeyCount; ++i) {
        addKey(kF1Code - i, String("F") + String::fromInt(i + 1));
    }
}

void CKeyboardManager::addKey(std::int32_t code, const String& name) {
    m_codesByName.put(name.toLowerCase(), code);
    m_namesByCode.put(code, name);
}

String CKeyboardManager::getKeyName(std::int32_t code) const {
    if (code == 0) {
        return String();
    }
    if (const String* name = m_namesByCode.get(code)) {
        return *name;
    }
    if (code > 0) {
        const auto character = static_cast<std::uint32_t>(code);
        return String::fromUTF32(&character, 1);
    }
    return String(null);
}

std::int32_t CKeyboardManager::getKeyCode(const String& name) const {
    if (const std::int32_t* code = m_codesByName.get(name.toLowerCase())) {
        return *code;
    }
    if (name.getLength() == 1) {
        return static_cast<std::int32_t>(name->charAt(0));
    }
    return 0;
}

}  // namespace vanto::win32
