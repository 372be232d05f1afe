#pragma once

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "common/components/wx/tests/FolderTestSupport.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/SkinTraverser.h"
#include "kelvad/app/AppSettings.h"
#include "kelvad/filedialog/FileDialogHost.h"
#include "kelvad/filedialog/FileDialogInterfaces.h"
#include "kelvad/filedialog/FileDialogLocations.h"
#include "kelvad/support/tests/SupportTestSupport.h"
#include "vanto/core/StringLocalizer.h"

namespace kelvat::testing {

using common::components::wx::testing::CScratchFolder;

// The application's support services: messages written down, placeholders expanded.
using CFakeApp = support_test::FakeApp;

inline void setText(const char16_t* key, const char16_t* text) {
    vanto::getStringLocalizer()->setText(vanto::String(key), vanto::String(text));
}
inline void clearTexts() {
    vanto::getStringLocalizer()->clear();
}

// Output of a command.
inline std::string run(const std::string& command) {
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) {
        out += buffer.data();
    }
    return out;
}

// The application as the file dialogs see it: features and folders the test sets, the user
// settings in a settings file of its own (read back with the sqlite3 tool), the suite's
// default skin. Registered while it lives.
class CTestHost : public IFileDialogHost {
public:
    explicit CTestHost(const std::filesystem::path& folder)
        : m_file((folder / "registry.sqlite").string()),
          m_settings(vanto::newObject<vanto::win32::CRegistry>(
                         m_file, (folder / "machine.sqlite").string()),
                     "Software\\Quilmont\\Quilmont Tarnwell Suite 2017",
                     [this] { return vanto::String(projectType.c_str()); }) {
        setFileDialogHost(this);
    }
    ~CTestHost() override { setFileDialogHost(nullptr); }

    bool IsFeatureEnabled(std::uint32_t feature) override { return features.count(feature) > 0; }
    std::u16string GetFolder(unsigned module, unsigned folder) override {
        const auto found = folders.find(folder);
        return module == 0 && found != folders.end() ? found->second : std::u16string();
    }
    int GetStoredOpenFileDialogVersion() override { return storedVersion; }
    int GetProjectProfileInt(const std::u16string& section, const std::u16string& entry,
                             int defaultValue) override {
        return m_settings.GetProjectProfileInt(text(section), text(entry), defaultValue);
    }
    void WriteProjectProfileInt(const std::u16string& section, const std::u16string& entry,
                                int value) override {
        m_settings.WriteProjectProfileInt(text(section), text(entry), value);
    }
    std::u16string GetInitialDirectory(const std::u16string& section,
                                       const std::u16string& defaultValue) override {
        return m_settings.GetInitialDirectory(text(section), text(defaultValue)).toStdU16String();
    }
    void SetInitialDirectory(const std::u16string& section, const std::u16string& folder) override {
        m_settings.SetInitialDirectory(text(section), text(folder));
    }
    SRect GetMainWindowContentRect() override { return contentRect; }
    vanto::P<vanto::IValueStore> OpenFavoritesStore(const std::u16string&, int) override {
        return nullptr;
    }
    vanto::P<vanto::gui::IBaseSkinProvider> GetControlSkin() override { return skin; }
    void SkinWxWindow(wxWindow* window) override {
        if (skin) {
            m_traverser = std::make_shared<common::skin::CBaseSkinTraverser>(
                std::make_shared<common::skin::CBaseSkinMessageOverride>(), skin);
            m_traverser->skinWindow(window);
        }
    }
    wxWindow* GetDefaultParent() override { return nullptr; }
    std::pair<std::u16string, std::u16string> GetServiceAccessTexts(
        std::uint32_t location) override {
        return location == kLocationFlickr   ? flickrAccess
               : location == kLocationPicasa ? picasaAccess
                                             : std::pair<std::u16string, std::u16string>{};
    }

    // The values of the settings file as the sqlite3 tool lists them, one "key\\...|name|value"
    // line each in order: DWORD values (kind 4) in decimal, texts (kind 1) as text, others as
    // hexadecimal bytes.
    std::string dump() const {
        const std::string query =
            "WITH RECURSIVE path(id, p) AS (SELECT id, name FROM registry_keys WHERE parent = 0"
            " UNION ALL SELECT k.id, path.p || '\\' || k.name FROM registry_keys k"
            " JOIN path ON k.parent = path.id)"
            " SELECT p, v.name, v.type, hex(v.data)"
            " FROM path JOIN registry_values v ON v.key = path.id ORDER BY 1, 2;";
        std::string out;
        std::istringstream lines(
            run("sqlite3 -separator '|' '" + m_file + "' \"" + query + "\" 2>&1"));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t kind = line.rfind('|', line.rfind('|') - 1);
            const std::size_t bytes = line.rfind('|');
            std::string value = line.substr(bytes + 1);
            if (line.substr(kind + 1, bytes - kind - 1) == "4" && value.size() == 8) {
                std::uint32_t number = 0;
                for (int i = 3; i >= 0; --i) {
                    number = number * 256 + std::stoul(value.substr(i * 2, 2), nullptr, 16);
                }
                value = std::to_string(static_cast<std::int32_t>(number));
            } else if (line.substr(kind + 1, bytes - kind - 1) == "1") {
                // Texts are stored as UTF-16LE; the tests' texts are ASCII.
                std::string decoded;
                for (std::size_t i = 0; i + 4 <= value.size(); i += 4) {
                    const char c = static_cast<char>(std::stoul(value.substr(i, 2), nullptr, 16));
                    if (c != 0) {
                        decoded += c;
                    }
                }
                value = decoded;
            }
            out += line.substr(0, kind) + "|" + value + "\n";
        }
        return out;
    }

    static vanto::String text(const std::u16string& units) {
        return vanto::String(units.data(), static_cast<std::int32_t>(units.size()));
    }

    std::set<std::uint32_t> features;
    std::map<unsigned, std::u16string> folders;
    int storedVersion = 2;
    std::u16string projectType = u"Data Disc";
    SRect contentRect{100, 80, 1100, 880};
    vanto::P<vanto::gui::IBaseSkinProvider> skin;
    std::pair<std::u16string, std::u16string> flickrAccess;
    std::pair<std::u16string, std::u16string> picasaAccess;

private:
    std::string m_file;
    CAppSettings m_settings;
    std::shared_ptr<common::skin::CBaseSkinTraverser> m_traverser;
};

}  // namespace kelvat::testing
