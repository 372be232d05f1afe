/*
 * Answers the task menu's questions by passing them to the application object. getTaskMenuHost
 * picks the host: an installed one first, otherwise an object made on demand for the running
 * CKelvadApp. Where an answer depends on a loaded skin, a bound engine or the internet helper, the
 * methods check for it first and fall back to a default, an empty result or null, so menu code can
 * ask at any stage.
 */
#include "kelvad/taskmenu/KelvadTaskMenuHost.h"

#include <wx/app.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/ZubInetHelper.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/util/ControlSkinValues.h"

namespace {

// The disc types the engine numbers.
constexpr std::int32_t kEngineDiscTypes = 20;
// Item image sizes without a loaded skin.
constexpr std::int32_t kItemImageSize = 32;
constexpr std::int32_t kLastPageItemImageSize = 24;

// The pointer is not owned: whoever installs a host keeps it alive and resets it with null before
// deleting it.
ITaskMenuHost* g_installedHost = nullptr;

}  // namespace

ITaskMenuHost* getTaskMenuHost() {
    if (g_installedHost) {
        return g_installedHost;
    }
    // The result is null without an application object or with one of another class, and callers
    // then get no host.
    auto* const app = dynamic_cast<CKelvadApp*>(wxApp::GetInstance());
    if (!app) {
        return nullptr;
    }
    // One answering object per application object.
    static CKelvadApp* s_app = nullptr;
    static std::unique_ptr<CKelvadTaskMenuHost> s_host;
    // A different application object replaces the host. Pointers returned for the earlier one end
    // with it, so callers should ask again and not store them.
    if (s_app != app) {
        s_host = std::make_unique<CKelvadTaskMenuHost>(*app);
        s_app = app;
    }
    return s_host.get();
}

// Passing null returns getTaskMenuHost to the application's own host.
void setTaskMenuHost(ITaskMenuHost* host) {
    g_installedHost = host;
}

vanto::String CKelvadTaskMenuHost::GetSkinImagesFolder() {
    return m_app.GetSkinImagesFolder();
}

SSkinMargins CKelvadTaskMenuHost::GetMenuMargins(int style, int kind,
                                                 const SSkinMargins& fallback) {
    return m_app.GetMenuMargins(style, kind, fallback);
}

std::int32_t CKelvadTaskMenuHost::GetMenuIconSize(int style) {
    // A skin manager can exist with no skin loaded, so both are checked before its sizes are used.
    if (CSkinManager* const skins = m_app.GetSkinManager(); skins && skins->IsLoaded()) {
        return skins->GetMenuIconSize(style);
    }
    // Without a skin, style 1 gets 24 pixels and any other value 32.
    return style == 1 ? kLastPageItemImageSize : kItemImageSize;
}

vanto::P<diraredezu4::CFontInfo> CKelvadTaskMenuHost::GetMenuFont(int style, int role, int state) {
    if (CSkinManager* const skins = m_app.GetSkinManager(); skins && skins->IsLoaded()) {
        return skins->GetMenuFont(style, role, state);
    }
    // Null tells the caller that no skin supplies a font, so it has to bring its own.
    return nullptr;
}

// An empty optional means there is no control skin, which keeps that case apart from a colour
// whose value is 0.
std::optional<std::uint32_t> CKelvadTaskMenuHost::GetControlSkinColour(int index) {
    if (!m_app.GetControlSkin()) {
        return std::nullopt;
    }
    return controlSkinColour(m_app.GetControlSkinProvider().get(), index);
}

wxWindow* CKelvadTaskMenuHost::GetMainWindow() {
    return m_app.GetTopWindow();
}

void CKelvadTaskMenuHost::SetMenuItem(int menuId, const vanto::P<vanto::IBase>& item) {
    m_app.RegisterMenuItem(menuId, item);
}

vanto::P<vanto::IBase> CKelvadTaskMenuHost::GetMenuItem(int menuId) {
    return m_app.FindMenuItem(menuId);
}

bool CKelvadTaskMenuHost::IsFileCommandAvailable(int command) {
    return m_app.CanExecuteFileCommand(command);
}

bool CKelvadTaskMenuHost::IsFeatureEnabled(std::uint32_t feature) {
    return m_app.IsFeatureEnabled(feature);
}

vanto::String CKelvadTaskMenuHost::GetMediumTypeName(std::int32_t medium) {
    return m_app.GetMediumTypeName(medium, false);
}

// Lists the types in ascending order from 0 to 19, leaving out those with a negative category.
// Without a bound engine the list is empty.
std::vector<std::int32_t> CKelvadTaskMenuHost::GetSupportedDiscTypes() {
    std::vector<std::int32_t> types;
    if (!m_app.GetEngine().IsBound()) {
        return types;
    }
    for (std::int32_t type = 0; type < kEngineDiscTypes; ++type) {
        if (m_app.GetDiscTypeCategory(type) >= 0) {
            types.push_back(type);
        }
    }
    return types;
}

bool CKelvadTaskMenuHost::IsDiscTypeEraseable(std::int32_t discType) {
    // The engine is checked first, so the application is not asked about the disc type while none
    // is bound; the answer is then false.
    return m_app.GetEngine().IsBound() && m_app.IsDiscTypeEraseable(discType);
}

vanto::String CKelvadTaskMenuHost::ExpandString(const vanto::String& text) {
    return m_app.ExpandString(text, -1);
}

bool CKelvadTaskMenuHost::HasAudioDevice() {
    return m_app.CheckAudioDevice(true);
}

bool CKelvadTaskMenuHost::HasHelpTopic(std::int32_t topic) {
    return m_app.GetHelpManager().HasTopic(topic);
}

std::int32_t CKelvadTaskMenuHost::GetProfileInt(const vanto::String& section,
                                                const vanto::String& name,
                                                std::int32_t defaultValue) {
    return m_app.GetProfileInt(section, name, defaultValue);
}

void CKelvadTaskMenuHost::WriteProfileInt(const vanto::String& section, const vanto::String& name,
                                          std::int32_t value) {
    m_app.WriteProfileInt(section, name, value);
}

// Returns a borrowed pointer, null when the application has no internet helper, so callers must
// test it before use.
zub_manager2::CZubInetManager* CKelvadTaskMenuHost::GetInternetManager() {
    CZubInetHelper* const helper = m_app.GetInetHelper();
    return helper ? helper->GetBinding().get() : nullptr;
}

void CKelvadTaskMenuHost::ReportException(const vanto::CException& exception) {
    m_app.ReportException(exception, false);
}

void CKelvadTaskMenuHost::ReportError(const std::string& text) {
    m_app.ReportError(text, false);
}
