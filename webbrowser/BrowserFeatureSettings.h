#pragma once

#include <cstdint>

#include "vanto/core/String.h"
#include "vanto/data/ValueStore.h"

namespace webbrowser::win32 {

// The browser feature values the suite writes for its program under
// "registry:HKEY_CURRENT_USER/SOFTWARE/Microsoft/Internet Explorer/Main/FeatureControl": the
// connection limits, the cross-domain mitigations, GPU rendering (from engine 9 on) and the
// emulation mode found from the browser version under HKEY_LOCAL_MACHINE (11001, 10001, 9999,
// else 8888; -1 while no version could be read). The browser engine of this platform reads
// none of them; they are kept for the settings' readers. GUI thread only.
class CBrowserFeatureSettings {
public:
    // The emulation value found so far; -1 before a version was read.
    std::int32_t getEmulation() const { return m_emulation; }
    // Writes the values for the executable's file name through the stores of the factory; an
    // empty name writes nothing. Store errors pass through.
    void apply(vanto::IValueStoreFactory& stores, const vanto::String& executableName);

private:
    void detectEmulation(vanto::IValueStoreFactory& stores);

    std::int32_t m_emulation = -1;
};

// The process's settings applied for the main executable through the value-store manager;
// every error is dropped.
void applyBrowserFeatureSettings();

}  // namespace webbrowser::win32
