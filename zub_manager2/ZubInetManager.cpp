#include "zub_manager2/ZubInetManager.h"

#include <string>

#include "vanto/core/URI.h"
#include "vanto/win32/DesktopOpen.h"
#include "vanto/win32/Icon.h"

namespace zub_manager2 {

namespace {

// A text as the library takes it: UTF-16 with its zero, or no pointer for the null string.
class WideArg {
public:
    explicit WideArg(const vanto::String& text)
        : m_null(text.isNull()), m_text(text.toStdU16String()) {}
    const char16_t* get() const { return m_null ? nullptr : m_text.c_str(); }

private:
    bool m_null;
    std::u16string m_text;
};

// Answers 1 and 7 are failures; every other answer is success.
bool ok(std::int32_t answer) {
    return answer != kSovrelFailed && answer != kSovrelNotAvailable;
}

// The built-in link targets by id.
const std::map<std::int32_t, const char16_t*> kLinkTargets = {
    {3, u"friend"},       {4, u"advertising"}, {5, u"newsletter"},     {6, u"homepage"},
    {7, u"products"},     {8, u"support"},     {9, u"update"},         {12, u"myquilmont"},
    {13, u"translation"}, {14, u"product"},    {16, u"moredownloads"}, {17, u"marketplace"},
};

}  // namespace

CZubInetManager::CZubInetManager(const ProductFacts& facts, const SovrelLibrary& library)
    : m_library(library), m_facts(facts) {
    m_library.Init(2);
    m_library.SetBaseFolder(WideArg(m_facts.programFolder).get());
    if (m_facts.installKeys) {
        const vanto::String key = m_facts.registryKey + u"\\zub_inet";
        m_library.SetRegistryKey(kSovrelLocalMachine, WideArg(key).get());
        m_library.SetUserRegistryKey(kSovrelCurrentUser, WideArg(key).get());
        m_library.SetProductFile(WideArg(m_facts.programFolder + u"product.xml").get());
    }
    m_library.SetProductID(WideArg(m_facts.id).get());
    m_library.SetProductName(WideArg(m_facts.name).get());
    m_library.SetProductVersion(WideArg(m_facts.version).get());
    m_library.SetProductLang(WideArg(m_facts.language).get());
    if (m_facts.preRelease) {
        m_library.SetProductVersionState(0);
    }
    for (const auto& [id, target] : kLinkTargets) {
        m_linkTargets.emplace(id, vanto::String(target));
    }
}

CZubInetManager::~CZubInetManager() {
    m_library.Destroy();
}

vanto::String CZubInetManager::takeLibraryText(char16_t* text) {
    if (text == nullptr) {
        return vanto::String(vanto::null);
    }
    vanto::String copy = vanto::String::copyOf(text);
    m_library.FreeWideString(text);
    return copy;
}

vanto::P<vanto::IIcon> CZubInetManager::iconFromFile(char16_t* path) {
    const vanto::String file = takeLibraryText(path);
    if (file.isNull() || file.isEmpty()) {
        return nullptr;
    }
    return vanto::newObject<vanto::win32::CIcon>(file.toStdString(), 16, 16);
}

void CZubInetManager::addAnalyticsInfo(const vanto::String& key, const vanto::String& value) {
    m_library.AnalyticsManagerAddInfo(WideArg(key).get(), WideArg(value).get());
}

void CZubInetManager::startAnalyticsFeature(const vanto::String& name) {
    m_library.AnalyticsManagerStartFeature(WideArg(name).get());
}

void CZubInetManager::initAnalytics() {
    m_library.InitAnalyticsManager();
}

bool CZubInetManager::canContactSupport(bool* answered) {
    const std::int32_t answer = m_library.CanContactSupport(m_facts.parentWindow);
    if (answered != nullptr && answer == kSovrelFailed) {
        *answered = true;
    }
    return answer == kSovrelContactSupport;
}

std::int32_t CZubInetManager::getChannelCount() {
    return m_library.ChannelsGetCount();
}

bool CZubInetManager::isChannelEnabled(const vanto::String& name) {
    return m_library.ChannelsGetEnabled(WideArg(name).get()) == 1;
}

std::int32_t CZubInetManager::getMenuItemCount(std::int32_t kind) {
    return m_library.GetMenuItemsCount(kind);
}

std::int32_t CZubInetManager::getMenuItemId(std::int32_t kind, std::int32_t index) {
    return m_library.GetMenuItemsID(kind, index);
}

vanto::String CZubInetManager::getMenuItemText(std::int32_t kind, std::int32_t index) {
    return takeLibraryText(m_library.GetMenuItemsText(kind, index));
}

vanto::P<vanto::IIcon> CZubInetManager::getMenuItemImage(std::int32_t kind, std::int32_t index) {
    return iconFromFile(m_library.GetMenuItemsImage(kind, index));
}

vanto::P<vanto::IIcon> CZubInetManager::getMenuItemImageById(std::int32_t id) {
    return iconFromFile(m_library.GetMenuItemsImageByID(id));
}

vanto::String CZubInetManager::getMenuItemPngById(std::int32_t id) {
    return takeLibraryText(m_library.GetMenuItemsImagePNGByID(id));
}

vanto::String CZubInetManager::getMenuItemTextByMenuId(std::int32_t id) {
    return takeLibraryText(m_library.GetMenuItemsTextByMenuID(id));
}

bool CZubInetManager::processMenuItem(std::int32_t id) {
    return ok(m_library.ProcessMenuItem(m_facts.parentWindow, id));
}

std::int32_t CZubInetManager::getInAppMessageCount() {
    return m_library.GetInAppMessageCount();
}

vanto::String CZubInetManager::getInAppMessageName(std::int32_t index) {
    return takeLibraryText(m_library.GetInAppMessageName(index));
}

vanto::String CZubInetManager::getInAppMessageText(std::int32_t index) {
    return takeLibraryText(m_library.GetInAppMessageText(index));
}

std::int32_t CZubInetManager::getInAppMessageType(std::int32_t index) {
    return m_library.GetInAppMessageType(index);
}

bool CZubInetManager::processInAppMessage(std::int32_t index) {
    return ok(m_library.ProcessInAppMessage(m_facts.parentWindow, index));
}

bool CZubInetManager::updateMessages() {
    return ok(m_library.UpdateMessages(m_facts.parentWindow));
}

bool CZubInetManager::startAllChecks() {
    return ok(m_library.StartAllChecks(m_facts.parentWindow));
}

std::int32_t CZubInetManager::startAllChecksResult() {
    return m_library.StartAllChecks(m_facts.parentWindow);
}

void CZubInetManager::addProblemReportFile(const vanto::IURI& file) {
    m_library.ProblemReportAddFile(WideArg(vanto::nativePathOfURI(file, false)).get());
}

void CZubInetManager::clearProblemReportFiles() {
    m_library.ProblemReportClearFiles();
}

bool CZubInetManager::sendProblemReport() {
    return ok(m_library.ProblemReportSend(m_facts.parentWindow));
}

bool CZubInetManager::isLanguageSupportEnabled() {
    return m_library.LanguageSupportIsEnabled() != 0;
}

void CZubInetManager::setProductLanguage(const vanto::String& language) {
    m_library.SetProductLang(WideArg(language).get());
}

void CZubInetManager::setOption(std::int32_t option, bool on) {
    m_library.SetOption(option, on ? 1 : 0);
}

vanto::String CZubInetManager::getProductDisplayVersion(const vanto::String& version) {
    return takeLibraryText(m_library.GetProductDisplayVersion(WideArg(version).get()));
}

vanto::String CZubInetManager::makeLinkUrl(const vanto::String& target,
                                           const vanto::String& extra) {
    char* url = m_library.MakeLinkTargetURL(WideArg(target).get(), WideArg(m_facts.id).get(),
                                            WideArg(m_facts.version).get(),
                                            WideArg(m_facts.linkParameter).get(),
                                            WideArg(m_facts.language).get(), WideArg(extra).get());
    if (url == nullptr) {
        return vanto::String(vanto::null);
    }
    vanto::String copy = vanto::String::fromUTF8Bytes(url);
    m_library.FreeString(url);
    return copy;
}

vanto::P<vanto::IURI> CZubInetManager::makeLinkUri(const vanto::String& target,
                                                   const vanto::String& extra) {
    const vanto::String url = makeLinkUrl(target, extra);
    if (url.isNull() || url.isEmpty()) {
        return nullptr;
    }
    return vanto::P<vanto::IURI>(vanto::newObject<vanto::CURI>(url));
}

bool CZubInetManager::openUri(const vanto::IURI& uri) {
    return vanto::win32::openWithDesktop(uri, m_opener);
}

bool CZubInetManager::openLinkById(std::int32_t id) {
    const vanto::String target = m_linkTargets.try_emplace(id, vanto::String(u"")).first->second;
    const vanto::P<vanto::IURI> uri = makeLinkUri(target, vanto::String(vanto::null));
    return uri && openUri(*uri);
}

bool CZubInetManager::hasLinkById(std::int32_t id) {
    const auto known = m_linkTargets.find(id);
    const vanto::String target = known == m_linkTargets.end() ? vanto::String(u"") : known->second;
    return static_cast<bool>(makeLinkUri(target, vanto::String(vanto::null)));
}

void CZubInetManager::openLinkByTarget(const vanto::String& target) {
    if (const vanto::P<vanto::IURI> uri = makeLinkUri(target, vanto::String(vanto::null))) {
        openUri(*uri);
    }
}

void CZubInetManager::shutdown(std::int32_t argument) {
    if (m_shutDown) {
        return;
    }
    m_shutDown = true;
    m_library.Shutdown(argument);
}

}  // namespace zub_manager2
