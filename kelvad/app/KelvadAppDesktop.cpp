// The application object's desktop entries: the jump list, handed to "twjumplist" by the GUI
// start, and the names of the AutoPlay handlers, refreshed after the main window was shown.
#include "kelvad/app/AutoPlayHandlers.h"
#include "kelvad/app/JumpListManager.h"
#include "kelvad/app/KelvadApp.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/win32/ProgramResources.h"

namespace {

// The size of the suite's icon that desktop entries name.
constexpr std::int32_t kEntryIconSize = 32;

std::u16string utf16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

}  // namespace

bool CKelvadApp::UpdateJumpList() {
    if (!IsFeatureEnabled(Feature::kJumpList)) {
        return true;
    }
    CTWNotify::SPlaces places;
    places.tempFiles = m_tempFiles;
    places.programFolder = GetAppFolder();
    CJumpListManager jumpList(std::move(places),
                              [this](std::uint32_t feature) { return IsFeatureEnabled(feature); });
    jumpList.SetAppValues(utf16(GetAppFolder() + GetExeFileName()), utf16(GetProductName()),
                          utf16(GetAppUserModelId()));
    jumpList.UpdateIfSupported();
    return true;
}

void CKelvadApp::RefreshAutoPlayHandlers() {
    SAutoPlayRefresh refresh;
    refresh.handlers = GetAppInfo().autoPlayHandlers;
    refresh.appUserModelId = GetAppUserModelId();
    refresh.programPath = GetAppFolder() + GetExeFileName();
    refresh.iconFile = vanto::win32::programIconFile(refresh.programPath, kEntryIconSize);
    refresh.localize = [](const char16_t* key, const char16_t* english) {
        return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
    };
    refreshAutoPlayHandlers(refresh);
}
