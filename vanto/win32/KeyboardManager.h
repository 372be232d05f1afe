#pragma once

#include <cstdint>

#include "vanto/core/HashTable.h"
#include "vanto/core/KeyboardManager.h"
#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

// The key table of the system: the named keys (Enter -1, Control -2, Shift -3, Alt -4, the
// cursor and editing keys, the browser and media keys...) and the function keys F1 to F24
// (codes -31 down to -54), looked up by code and by lower-cased name. The tables are filled
// by the constructor and never change, so the manager may be used from any thread.
class CKeyboardManager : public CObject, public IKeyboardManager {
public:
    CKeyboardManager();

    String getKeyName(std::int32_t code) const override;
    std::int32_t getKeyCode(const String& name) const override;

private:
    void addKey(std::int32_t code, const String& name);

    TSimpleHashTable<String, std::int32_t> m_codesByName;
    TSimpleHashTable<std::int32_t, String> m_namesByCode;
};

}  // namespace vanto::win32
