// The internet-services helper: the binding's set-up, feature reports, content windows,
// events, links and shut-down. The menus are in ZubInetMenus.cpp.
#include "kelvad/app/ZubInetHelper.h"

#include <filesystem>
#include <future>
#include <iterator>

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/KelvadApp.h"
#include "vanto/core/Exception.h"
#include "zub_inet2/Sovrel.h"

namespace {

// Binding options the program switches on.
constexpr std::int32_t kBindingOptions[] = {8, 16, 1};
// Disc types are tried as 0 to 19 when the shop link lists what the drive writes.
constexpr std::int32_t kDiscTypeCount = 20;

// Expects UTF-8; the product facts pass through here on their way into the binding.
vanto::String u16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text);
}

// The language of the links: the started language, the program's own before the start.
std::string languageTag(CKelvadApp& app) {
    // Only std::future_error leads to the fallback. Any other exception goes on to init's
    // handlers, and as the facts are filled before the binding is made, there is no new binding
    // then.
    try {
        return app.GetLanguageTag();
    } catch (const std::future_error&) {
        return "en-US";
    }
}

}  // namespace

CZubInetHelper::CZubInetHelper(CKelvadApp& app, const zub_manager2::SovrelLibrary& library)
    : m_app(app), m_library(library) {}

CZubInetHelper::~CZubInetHelper() {
    // Only the content window is freed explicitly here; ending the service is the job of shutdown.
    if (m_contentWindow != nullptr) {
        sovrel_ex_FreeContentWindow(m_contentWindow);
    }
}

// Meant for the catch-all handlers, where no exception object is at hand, so the operation's name
// is all the report can tell.
void CZubInetHelper::recordFailure(const char* operation) {
    m_app.GetSessionReport().AddError(std::string("an unknown exception occurred in ") + operation);
}

// The facts must be complete before the binding is made from them. A vanto exception is only
// reported, so a binding that was already made stays in use; any other exception also drops the
// binding, and the helper then works as if there were none.
void CZubInetHelper::init(wxWindow* mainWindow) {
    try {
        zub_manager2::ProductFacts facts;
        facts.parentWindow = mainWindow;
        facts.name = u16(m_app.GetProductName());
        facts.id = m_app.GetProductCodeText();
        facts.version = m_app.GetVersionText();
        facts.preRelease = !m_app.IsReleaseVersion();
        facts.linkParameter = vanto::String(u"");
        facts.registryKey = u16(m_app.GetAppInfo().registryKey);
        facts.language = u16(languageTag(m_app));
        facts.programFolder = u16(m_app.GetAppFolder());
        // The link base and the service's other settings live below the product key.
        facts.installKeys = true;
        m_binding = vanto::newObject<zub_manager2::CZubInetManager>(facts, m_library);
        m_binding->initAnalytics();
        for (const std::int32_t option : kBindingOptions) {
            m_binding->setOption(option, true);
        }
        m_binding->addAnalyticsInfo(
            vanto::String(u"tw.hardware.acceleration"),
            vanto::String(m_app.IsHardwareAccelerationEnabled() ? u"1" : u"0"));
        m_binding->updateMessages();
        // Registered last, so a failure in an earlier step leaves no listener behind. The service
        // gets the bare this pointer as context, which ties it to this very object.
        sovrel_ex_AddEventListener(&CZubInetHelper::onServiceEvent, this);
    } catch (const vanto::CException& error) {
        m_app.GetSessionReport().AddVantoException(error);
    } catch (...) {
        m_binding = nullptr;
        recordFailure("CZubInetHelper::init");
    }
}

bool CZubInetHelper::hasMenuItem(std::int32_t id) {
    // The answer true without a binding steers doExtendMenu: the system menu gets no
    // problem-report entry and the help menu gets it instead. A failed query falls through to
    // false, which puts the entry into the system menu.
    if (!m_binding) {
        return true;
    }
    try {
        const std::int32_t count = m_binding->getMenuItemCount(kOnlineMenuList);
        for (std::int32_t index = 0; index < count; ++index) {
            if (m_binding->getMenuItemId(kOnlineMenuList, index) == id) {
                return true;
            }
        }
    } catch (const vanto::CException& error) {
        m_app.GetSessionReport().AddVantoException(error);
    } catch (...) {
        recordFailure("CZubInetHelper::hasMenuItem");
    }
    return false;
}

void CZubInetHelper::startFeature(const vanto::String& key) {
    if (m_binding) {
        m_binding->startAnalyticsFeature(key);
    }
}

void CZubInetHelper::recordDiscTypeUse(std::int32_t category) {
    static constexpr const char16_t* kKeys[] = {
        u"tw.mainmenu.disctype.cd", u"tw.mainmenu.disctype.dvd", u"tw.mainmenu.disctype.bd"};
    // The size is cast to a signed type so that the comparison stays signed. The category is the
    // index into the keys, so their order matters: 1 gives the DVD key, while -1 and 3 record
    // nothing.
    if (category >= 0 && category < static_cast<std::int32_t>(std::size(kKeys))) {
        startFeature(vanto::String(kKeys[category]));
    }
}

void CZubInetHelper::addInfo(const vanto::String& key, const vanto::String& value) {
    if (m_binding) {
        m_binding->addAnalyticsInfo(key, value);
    }
}

std::string CZubInetHelper::findContentFile(const std::string& name) {
    // The folders are asked for on the first search and kept. Their order is the search order, so
    // 38 wins over 39 when both hold the file.
    if (m_contentFolders.empty()) {
        for (const unsigned folder : {38u, 39u}) {
            m_contentFolders.push_back(m_app.GetFolder(0, folder).toStdString());
        }
    }
    for (const std::string& folder : m_contentFolders) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        // An empty folder must be skipped, since joining it with the name would give a path
        // relative to the working directory. The error_code overload makes an unreadable path
        // count as not found instead of raising.
        if (!folder.empty() && std::filesystem::is_regular_file(path, error)) {
            return path.string();
        }
    }
    return {};
}

void CZubInetHelper::initContentWindow(wxWindow* parent, const std::string& /*file*/,
                                       void* /*owner*/) {
    // An earlier window is freed first, so at most one exists. The pointer is cleared before the
    // new one is made and stays null if that fails, which turns updateContentWindow into a no-op.
    if (m_contentWindow != nullptr) {
        sovrel_ex_FreeContentWindow(m_contentWindow);
        m_contentWindow = nullptr;
    }
    m_contentWindow = sovrel_ex_InitializeContentWindow(parent);
    if (m_contentWindow != nullptr) {
        // Content window events take the same callback as the service's own, so the handlers
        // cannot tell the source from the event.
        sovrel_ex_AddContentWindowEventListener(m_contentWindow, &CZubInetHelper::onServiceEvent,
                                                this);
    }
}

void CZubInetHelper::updateContentWindow(wxWindow* window) {
    // The argument is only tested for null; what gets updated is the stored content window.
    if (m_contentWindow != nullptr && window != nullptr) {
        sovrel_ex_UpdateContentWindow(m_contentWindow);
    }
}

void CZubInetHelper::shutdown() {
    if (m_binding && !m_shutDown) {
        // Set before the call, so a second call does nothing even if it comes while the binding is
        // still shutting down.
        m_shutDown = true;
        m_binding->shutdown(0);
    }
}

void CZubInetHelper::onServiceEvent(void* event, void* context) {
    auto* const helper = static_cast<CZubInetHelper*>(context);
    char16_t* const type = sovrel_ex_GetEventType(event);
    // The text is copied because the service's buffer is released on the next line, before any
    // handler runs. A missing type is passed on as an empty string.
    const vanto::String text = type != nullptr ? vanto::String::copyOf(type) : vanto::String(u"");
    sovrel_FreeWideString(type);
    helper->dispatchEvent(text);
}

void CZubInetHelper::dispatchEvent(const vanto::String& type) {
    // The event lives on the stack for this one round, so a handler that needs the type later must
    // copy it. Handlers must not add handlers meanwhile: the vector could grow and invalidate the
    // loop.
    const CEvent event(type);
    for (const EventHandler& handler : m_eventHandlers) {
        handler(event);
    }
}

vanto::String CZubInetHelper::makeLinkTarget(const vanto::String& target,
                                             const vanto::String& parameter) {
    return m_binding ? m_binding->makeLinkUrl(target, parameter) : vanto::String(vanto::null);
}

// Builds the address in stages, each optional after the link itself: without a drive the plain
// link is returned, and without a medium only the disctype part is missing. The parts are joined
// with "&", so the link is taken to have a query already.
std::string CZubInetHelper::makeBuyRecordablesAddress() {
    const vanto::String link = makeLinkTarget(vanto::String(u"buyrecordable"), vanto::String(u""));
    std::string address = link.isNull() ? std::string() : link.toStdString();
    if (address.empty()) {
        return address;
    }
    const vorx::Ref<vorx::IDrive> drive = m_app.GetCurrentDrive();
    if (!drive) {
        return address;
    }
    std::int32_t readError = 0;
    if (const auto medium = vorx::Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError))) {
        address += "&disctype=" +
                   CKelvadApp::PercentEncode(getDiscTypeName(medium->GetDiscType())).toStdString();
    }
    std::string supported;
    for (std::int32_t type = 0; type < kDiscTypeCount; ++type) {
        // Cleared for each type, so nothing is left over from the one before. The write flag is
        // looked at only after the query succeeded.
        std::uint8_t record[vorx::writecaps::kSize] = {};
        if (drive->GetDiscTypeSupport(type, record, sizeof record) &&
            record[vorx::writecaps::kWrites] != 0) {
            // Names are encoded one by one and the separator is added raw: two writable types
            // named A and B give "&suppdisctypes=A;B".
            supported += (supported.empty() ? "" : ";") +
                         CKelvadApp::PercentEncode(getDiscTypeName(type)).toStdString();
        }
    }
    if (!supported.empty()) {
        address += "&suppdisctypes=" + supported;
    }
    return address;
}
