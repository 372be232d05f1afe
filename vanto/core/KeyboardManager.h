#pragma once

#include <cstdint>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// The framework's own key codes and the key ids (names) that shortcut texts use for them.
// Key codes are signed 32-bit: printable keys use their character (digits 48-57, the
// lower-case letters 97-122, Backspace 8, Tab 9, Escape 27, Space 32), other keys negative
// codes, and 0 is no key. The system layer provides the singleton (globalObject).
class IKeyboardManager : public virtual IBase {
public:
    // Whether the key is down as the calling thread's window messages have it; false for an
    // unknown code and whenever key states are not available.
    virtual bool isKeyDown(std::int32_t code) const = 0;
    // Whether key states can be asked at all (isKeyDown and isKeyDownAsync).
    virtual bool isAvailable() const = 0;
    // Whether the key is physically down now; false when unknown or not available.
    virtual bool isKeyDownAsync(std::int32_t code) const = 0;
    // The key id of a code: 0 gives the empty text, a named key its name, any other positive
    // code the one-character text of that character, an unknown negative code the null text.
    virtual String getKeyName(std::int32_t code) const = 0;
    // The code of a key id: names match without regard to case; an unknown one-character id
    // gives that character's code as written ("a" 97, "A" 65); anything else 0.
    virtual std::int32_t getKeyCode(const String& name) const = 0;
};

template <>
struct TGlobalObjectCreator<IKeyboardManager> {
    static void create(P<IKeyboardManager>& out);
};

}  // namespace vanto
