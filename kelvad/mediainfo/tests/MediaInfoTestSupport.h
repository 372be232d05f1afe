#pragma once
// The application's side of the medium panel for tests: disc type names, size classes by the
// table of the test, skin pictures from the default skin of the build tree, and a run report.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kelvad/mediainfo/MediaInfoHost.h"
#include "kelvad/support/tests/SupportTestSupport.h"
#include "kelvad/util/tests/UtilTestHost.h"

namespace mediatest {

inline std::u16string skinImage(const std::u16string& name) {
    return utf8ToWstring(std::string(TW_RESOURCE_DIR) + "/skins/default/default/images/") + name;
}

// Skin pictures by name from the default skin, as the application's loadSkinImage finds them.
class CSkinHost : public utiltest::CTestHost {
public:
    vanto::P<vanto::gui::IImage> LoadSkinImage(const std::u16string& name, bool fallback) override {
        loaded.push_back(name);
        if (missing.count(name)) {
            return {};
        }
        if (caching) {
            // As the application's image cache does: one picture object per name.
            auto& picture = cache[name];
            if (!picture) {
                picture = CTestHost::LoadSkinImage(skinImage(name), fallback);
            }
            return picture;
        }
        return CTestHost::LoadSkinImage(skinImage(name), fallback);
    }
    std::vector<std::u16string> loaded;
    std::set<std::u16string> missing;
    bool caching = false;
    std::map<std::u16string, vanto::P<vanto::gui::IImage>> cache;
};

class CMediaHost : public IMediaInfoHost {
public:
    CMediaHost() { setMediaInfoHost(this); }
    ~CMediaHost() override { setMediaInfoHost(nullptr); }
    CMediaHost(const CMediaHost&) = delete;
    CMediaHost& operator=(const CMediaHost&) = delete;

    std::u16string GetDiscTypeName(std::int32_t discType) override {
        static const std::map<std::int32_t, std::u16string> names = {
            {1, u"CD-R"},
            {2, u"CD-RW"},
            {5, u"DVD-R"},
            {6, u"DVD+R"},
            {9, u"DVD+R DL (Double Layer)"},
            {13, u"BD-ROM"},
            {14, u"BD-R"},
            {16, u"BD-RE"}};
        const auto found = names.find(discType);
        return found != names.end() ? found->second : u"unknown disc";
    }
    std::int32_t GetDiscSizeClass(std::int32_t discType, std::int64_t) override {
        const auto found = sizeClasses.find(discType);
        return found != sizeClasses.end() ? found->second : -1;
    }
    std::u16string GetMDiscCompatibilityPage() override {
        return u"https://www.mdisc.com/m-ready/";
    }

    std::map<std::int32_t, std::int32_t> sizeClasses;
};

// Everything the panel asks of the application.
struct SPanelWorld {
    support_test::FakeApp app;
    CSkinHost skins;
    CMediaHost media;

    std::string report() { return app.report.ToString(); }
};

}  // namespace mediatest
