#include "vanto/win32/KeyboardManager.h"

#include <cstdint>

#include "vanto/core/Ptr.h"
#include "vanto/core/ScopedLock.h"

namespace vanto {

void TGlobalObjectCreator<IKeyboardManager>::create(P<IKeyboardManager>& out) {
    out = newObject<win32::CKeyboardManager>();
}

}  // namespace vanto

namespace vanto::win32 {
namespace {

struct NamedKey {
    std::int32_t code;
    std::int32_t virtualKey;
    const char* name;
};

constexpr NamedKey kNamedKeys[] = {
    {8, 8, "Backspace"},
    {9, 9, "Tab"},
    {27, 27, "Escape"},
    {32, 32, "Space"},
    {-1, 13, "Enter"},
    {-2, 17, "Control"},
    {-3, 16, "Shift"},
    {-4, 18, "Alt"},
    {-5, 19, "Pause"},
    {-6, 34, "PageDown"},
    {-7, 33, "PageUp"},
    {-8, 35, "End"},
    {-9, 36, "Home"},
    {-10, 37, "LeftArrow"},
    {-11, 39, "RightArrow"},
    {-12, 38, "UpArrow"},
    {-13, 40, "DownArrow"},
    {-14, 45, "Insert"},
    {-15, 46, "Delete"},
    {-18, 187, "Add"},
    {-19, 189, "Subtract"},
    {-20, 107, "NumpadAdd"},
    {-21, 109, "NumpadSubtract"},
    {-16, 93, "Applications"},
    {-17, 95, "Sleep"},
    {-60, 166, "BrowserBack"},
    {-61, 167, "BrowserForward"},
    {-62, 168, "BrowserRefresh"},
    {-63, 169, "BrowserStop"},
    {-64, 170, "BrowserSearch"},
    {-65, 171, "Favorites"},
    {-66, 172, "BrowserHome"},
    {-67, 173, "VolumeMute"},
    {-68, 174, "VolumeDown"},
    {-69, 175, "VolumeUp"},
    {-70, 176, "MediaNext"},
    {-71, 177, "MediaPrev"},
    {-72, 178, "MediaStop"},
    {-73, 179, "MediaPlayPause"},
    {-74, 180, "Mail"},
    {-75, 181, "MediaSelect"},
    {-76, 182, "LaunchApp1"},
    {-77, 183, "LaunchApp2"},
};

constexpr std::int32_t kFunctionKeyCount = 24;
// F1 has this code; each further function key the next lower one.
constexpr std::int32_t kF1Code = -31;
// The virtual key of F1; each further function key has the next one.
constexpr std::int32_t kF1VirtualKey = 112;

}  // namespace

CKeyboardManager::CKeyboardManager() : m_sourceLock(createMutex()) {
    for (const NamedKey& key : kNamedKeys) {
        addKey(key.code, key.virtualKey, String(key.name));
    }
    for (std::int32_t i = 0; i < kFunctionKeyCount; ++i) {
        addKey(kF1Code - i, kF1VirtualKey + i, String("F") + String::fromInt(i + 1));
    }
    for (std::int32_t digit = '0'; digit <= '9'; ++digit) {
        addVirtualKey(digit, digit);
    }
    for (std::int32_t letter = 'a'; letter <= 'z'; ++letter) {
        addVirtualKey(letter, letter - ('a' - 'A'));
    }
}

void CKeyboardManager::addKey(std::int32_t code, std::int32_t virtualKey, const String& name) {
    addVirtualKey(code, virtualKey);
    m_codesByName.put(name.toLowerCase(), code);
    m_namesByCode.put(code, name);
}

void CKeyboardManager::addVirtualKey(std::int32_t code, std::int32_t virtualKey) {
    m_codesByVirtualKey.put(virtualKey, code);
    m_virtualKeysByCode.put(code, virtualKey);
}

P<IKeyStateSource> CKeyboardManager::keyStateSource() const {
    CScopedLock lock(m_sourceLock);
    return m_source;
}

void CKeyboardManager::setKeyStateSource(IKeyStateSource* source) {
    CScopedLock lock(m_sourceLock);
    m_source = source;
}

bool CKeyboardManager::isKeyDown(std::int32_t code) const {
    const std::int32_t virtualKey = getVirtualKey(code);
    if (virtualKey == 0) {
        return false;
    }
    const P<IKeyStateSource> source = keyStateSource();
    return source && source->isVirtualKeyDown(virtualKey);
}

bool CKeyboardManager::isAvailable() const {
    return keyStateSource() != nullptr;
}

bool CKeyboardManager::isKeyDownAsync(std::int32_t code) const {
    const std::int32_t virtualKey = getVirtualKey(code);
    if (virtualKey == 0) {
        return false;
    }
    const P<IKeyStateSource> source = keyStateSource();
    return source && source->isVirtualKeyDownAsync(virtualKey);
}

std::int32_t CKeyboardManager::getKeyCodeOfVirtualKey(std::int32_t virtualKey) const {
    const std::int32_t* code = m_codesByVirtualKey.get(virtualKey);
    return code ? *code : 0;
}

std::int32_t CKeyboardManager::getVirtualKey(std::int32_t code) const {
    const std::int32_t* virtualKey = m_virtualKeysByCode.get(code);
    return virtualKey ? *virtualKey : 0;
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
