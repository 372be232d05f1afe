#include "webbrowser/BrowserFeatureSettings.h"

#include <exception>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"

namespace webbrowser::win32 {

namespace {

constexpr const char* kVersionStore =
    "registry:HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Internet Explorer";
constexpr const char* kFeatureStore =
    "registry:HKEY_CURRENT_USER/SOFTWARE/Microsoft/Internet Explorer/Main/FeatureControl";
constexpr std::int32_t kGpuRenderingFrom = 9000;

vanto::P<vanto::IValueStore> openStore(vanto::IValueStoreFactory& stores, const char* uri,
                                       std::int32_t mode) {
    return stores.createValueStore(
        vanto::P<vanto::IURI>(vanto::newObject<vanto::CURI>(vanto::String(uri)).get()), mode);
}

bool startsWith(const vanto::String& text, const char* prefix) {
    return text.toStdString().rfind(prefix, 0) == 0;
}

}  // namespace

void CBrowserFeatureSettings::detectEmulation(vanto::IValueStoreFactory& stores) {
    const vanto::P<vanto::IValueStore> store =
        openStore(stores, kVersionStore, vanto::kValueStoreRead);
    if (!store) {
        return;
    }
    // Each read gives the default of the next; a missing or empty value gives its default.
    const auto read = [&store](const char* key, const vanto::String& fallback) {
        const vanto::String value = store->getString(vanto::String(key), fallback);
        return value.isEmpty() ? fallback : value;
    };
    const vanto::String version =
        read("svcVersion", read("svcUpdateVersion", read("Version", vanto::String("8.0"))));
    if (version.isEmpty()) {
        return;
    }
    if (startsWith(version, "11")) {
        m_emulation = 11001;
    } else if (startsWith(version, "10")) {
        m_emulation = 10001;
    } else if (startsWith(version, "9")) {
        m_emulation = 9999;
    } else {
        m_emulation = 8888;
    }
}

void CBrowserFeatureSettings::apply(vanto::IValueStoreFactory& stores,
                                    const vanto::String& executableName) {
    if (m_emulation == -1) {
        detectEmulation(stores);
    }
    if (executableName.isEmpty()) {
        return;
    }
    const vanto::P<vanto::IValueStore> features =
        openStore(stores, kFeatureStore, vanto::kValueStoreReadWrite);
    if (!features) {
        return;
    }
    struct Feature {
        const char* key;
        std::int32_t value;
        bool written;
    };
    const Feature values[] = {
        {"FEATURE_MAXCONNECTIONSPERSERVER", 10, true},
        {"FEATURE_MAXCONNECTIONSPER1_0SERVER", 10, true},
        {"FEATURE_CrossDomain_Fix_KB867801", 1, true},
        {"FEATURE_Cross_Domain_Redirect_Mitigation", 1, true},
        {"FEATURE_SCRIPTURL_MITIGATION", 1, true},
        {"FEATURE_GPU_RENDERING", 1, m_emulation >= kGpuRenderingFrom},
        {"FEATURE_BROWSER_EMULATION", m_emulation, true},
    };
    for (const Feature& feature : values) {
        if (!feature.written) {
            continue;
        }
        if (const vanto::P<vanto::IValueStore> key =
                features->openGroup(vanto::String(feature.key), vanto::kValueStoreReadWrite)) {
            key->setInt(executableName, feature.value);
        }
    }
    features->flush();
}

void applyBrowserFeatureSettings() {
    static CBrowserFeatureSettings settings;
    try {
        const vanto::P<vanto::IValueStoreManager> manager =
            vanto::globalObject<vanto::IValueStoreManager>();
        const vanto::P<vanto::ISystem>& system = vanto::getSystem();
        const vanto::P<vanto::IURI> executable = system ? system->getApplicationUri() : nullptr;
        if (manager && executable) {
            settings.apply(*manager, executable->getFileName());
        }
    } catch (const std::exception&) {
        // The settings are a courtesy to their readers: the window is made all the same.
    }
}

}  // namespace webbrowser::win32
