#pragma once

#include <cstdint>

#include "vanto/core/HashTable.h"
#include "vanto/core/IBase.h"
#include "vanto/core/KeyboardManager.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

// Where the keyboard manager learns whether a key is down, asked by the system's virtual-key
// code (Control 17, Shift 16, the letters 65-90...). The GUI back end installs one that reads
// the key states of its display; a process without a display has none.
class IKeyStateSource : public virtual IBase {
public:
    // The key is down in the state of the calling thread's window events.
    virtual bool isVirtualKeyDown(std::int32_t virtualKey) = 0;
    // The key is physically down now.
    virtual bool isVirtualKeyDownAsync(std::int32_t virtualKey) = 0;
};

// The keyboard manager with the translation to and from the system's virtual-key codes.
class IWin32KeyboardManager : public virtual IKeyboardManager {
public:
    // The key code of a virtual key; 0 when unknown.
    virtual std::int32_t getKeyCodeOfVirtualKey(std::int32_t virtualKey) const = 0;
    // The virtual key of a key code; 0 when unknown.
    virtual std::int32_t getVirtualKey(std::int32_t code) const = 0;
};

// The key table of the system: the named keys (Enter -1, Control -2, Shift -3, Alt -4, the
// cursor and editing keys, the browser and media keys...) and the function keys F1 to F24
// (codes -31 down to -54), looked up by code and by lower-cased name, with their virtual keys;
// digits keep their code as virtual key and the letters 97-122 have the virtual keys 65-90.
// The tables are filled by the constructor and never change, so the manager may be used from
// any thread.
//
// Key states come from the installed IKeyStateSource. Without one (a process that has no
// display) isAvailable is false and no key is reported down.
class CKeyboardManager : public CObject, public IWin32KeyboardManager {
public:
    CKeyboardManager();

    bool isKeyDown(std::int32_t code) const override;
    bool isAvailable() const override;
    bool isKeyDownAsync(std::int32_t code) const override;
    String getKeyName(std::int32_t code) const override;
    std::int32_t getKeyCode(const String& name) const override;

    std::int32_t getKeyCodeOfVirtualKey(std::int32_t virtualKey) const override;
    std::int32_t getVirtualKey(std::int32_t code) const override;

    // Installs the source of key states; null removes it.
    void setKeyStateSource(IKeyStateSource* source);

private:
    void addKey(std::int32_t code, std::int32_t virtualKey, const String& name);
    void addVirtualKey(std::int32_t code, std::int32_t virtualKey);
    P<IKeyStateSource> keyStateSource() const;

    TSimpleHashTable<std::int32_t, std::int32_t> m_codesByVirtualKey;
    TSimpleHashTable<std::int32_t, std::int32_t> m_virtualKeysByCode;
    TSimpleHashTable<String, std::int32_t> m_codesByName;
    TSimpleHashTable<std::int32_t, String> m_namesByCode;
    P<IMutex> m_sourceLock;
    P<IKeyStateSource> m_source;
};

}  // namespace vanto::win32
