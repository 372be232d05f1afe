/*
 * Keeps what the program says about itself in one process-wide state behind a mutex, and builds
 * links from it and the user's registry. Setters replace the stored copy of their text, and report
 * files gather in a list that is read back by index. Entry points for menus, messages, channels
 * and content windows give fixed answers such as zero counts, null texts and not-available codes.
 * Setters may run before or after sovrel_Init, because it and the two closing calls leave the
 * product facts as they are.
 */
#include "zub_inet2/Sovrel.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "vanto/core/String.h"
#include "vanto/win32/RegistryValueStore.h"

namespace {

// What the program told the library about itself.
struct SovrelState {
    // Guards every field below. It is not recursive, so code holding it must not call another
    // entry point that takes it.
    std::mutex lock;
    bool initialised = false;
    bool shutDown = false;
    std::u16string baseFolder;
    std::u16string userKey;  // empty: no link base can be read
    std::u16string productId;
    std::u16string productName;
    std::u16string version;
    std::u16string language;
    std::vector<std::u16string> reportFiles;
};

SovrelState& state() {
    static SovrelState instance;
    return instance;
}

std::u16string text(const char16_t* value) {
    return value != nullptr ? std::u16string(value) : std::u16string();
}

char16_t* wideCopy(const std::u16string& value) {
    // malloc pairs with the free in sovrel_FreeWideString. One extra unit holds the terminating
    // zero: "ab" takes 3 units, 6 bytes. A failed allocation gives null.
    auto* copy = static_cast<char16_t*>(std::malloc((value.size() + 1) * sizeof(char16_t)));
    if (copy != nullptr) {
        std::memcpy(copy, value.c_str(), (value.size() + 1) * sizeof(char16_t));
    }
    return copy;
}

char* narrowCopy(const std::string& value) {
    auto* copy = static_cast<char*>(std::malloc(value.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, value.c_str(), value.size() + 1);
    }
    return copy;
}

std::string utf8(const std::u16string& value) {
    const vanto::String converted(value.data(), static_cast<std::int32_t>(value.size()));
    return converted.toStdString();
}

// Percent-escapes every byte of the UTF-8 form but the unreserved characters.
std::string escaped(const std::u16string& value) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned: a signed byte above 127 would be negative and its shift would
    // index before kHex. "a ü" becomes "a%20%C3%BC", since ü is the two bytes C3 and BC.
    for (const unsigned char byte : utf8(value)) {
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~') {
            out += static_cast<char>(byte);
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

// The user's link base, read from the user registry key; empty when none is set.
std::u16string linkBase(const std::u16string& userKey) {
    if (userKey.empty()) {
        return {};
    }
    // A std::exception from opening or reading the key counts as no link base, so it does not
    // leave through the C entry point that asked.
    try {
        const auto store = vanto::newObject<vanto::win32::CRegistryValueStore>(
            vanto::win32::registryRootKey(u"HKEY_CURRENT_USER"),
            vanto::String(userKey.data(), static_cast<std::int32_t>(userKey.size())),
            vanto::kValueStoreRead);
        return store->getString(u"LinkBase", u"").toStdU16String();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

extern "C" {

int32_t sovrel_Init(int32_t) {
    SovrelState& s = state();
    const std::lock_guard lock(s.lock);
    s.initialised = true;
    s.shutDown = false;
    return kSovrelOk;
}

void sovrel_Destroy() {
    SovrelState& s = state();
    const std::lock_guard lock(s.lock);
    s.initialised = false;
    // Only the report list is dropped; product facts and user key stay, so links can still be
    // built afterwards.
    s.reportFiles.clear();
}

int32_t sovrel_Shutdown(int32_t) {
    SovrelState& s = state();
    const std::lock_guard lock(s.lock);
    s.shutDown = true;
    return kSovrelOk;
}

void sovrel_SetBaseFolder(const char16_t* folder) {
    const std::lock_guard lock(state().lock);
    state().baseFolder = text(folder);
}

void sovrel_SetRegistryKey(uint32_t, const char16_t*) {
    // Nothing of the machine's is read.
}

void sovrel_SetUserRegistryKey(uint32_t root, const char16_t* key) {
    const std::lock_guard lock(state().lock);
    // A root other than the current user's empties any key set before, so later links come out
    // null instead of using the old key.
    state().userKey = root == kSovrelCurrentUser ? text(key) : std::u16string();
}

void sovrel_SetProductFile(const char16_t*) {
    // The product description would only name the services' servers.
}

void sovrel_SetProductID(const char16_t* id) {
    const std::lock_guard lock(state().lock);
    state().productId = text(id);
}

void sovrel_SetProductName(const char16_t* name) {
    const std::lock_guard lock(state().lock);
    state().productName = text(name);
}

void sovrel_SetProductVersion(const char16_t* version) {
    const std::lock_guard lock(state().lock);
    state().version = text(version);
}

void sovrel_SetProductLang(const char16_t* language) {
    const std::lock_guard lock(state().lock);
    state().language = text(language);
}

void sovrel_SetProductVersionState(int32_t) {}
void sovrel_SetOption(int32_t, int32_t) {}

// Usage counting: nothing is counted and nothing is sent.
void sovrel_InitAnalyticsManager() {}
void sovrel_AnalyticsManagerAddInfo(const char16_t*, const char16_t*) {}
void sovrel_AnalyticsManagerStartFeature(const char16_t*) {}

int32_t sovrel_CanContactSupport(SovrelWindow) {
    return kSovrelNotAvailable;
}

int32_t sovrel_ChannelsGetCount() {
    return 0;
}

int32_t sovrel_ChannelsGetEnabled(const char16_t*) {
    return 0;
}

int32_t sovrel_GetMenuItemsCount(int32_t) {
    return 0;
}

int32_t sovrel_GetMenuItemsID(int32_t, int32_t) {
    return -1;
}

char16_t* sovrel_GetMenuItemsText(int32_t, int32_t) {
    return nullptr;
}

char16_t* sovrel_GetMenuItemsImage(int32_t, int32_t) {
    return nullptr;
}

char16_t* sovrel_GetMenuItemsImageByID(int32_t) {
    return nullptr;
}

char16_t* sovrel_GetMenuItemsImagePNGByID(int32_t) {
    return nullptr;
}

char16_t* sovrel_GetMenuItemsTextByMenuID(int32_t) {
    return nullptr;
}

int32_t sovrel_ProcessMenuItem(SovrelWindow, int32_t) {
    return kSovrelNotAvailable;
}

int32_t sovrel_GetInAppMessageCount() {
    return 0;
}

char16_t* sovrel_GetInAppMessageName(int32_t) {
    return nullptr;
}

char16_t* sovrel_GetInAppMessageText(int32_t) {
    return nullptr;
}

int32_t sovrel_GetInAppMessageType(int32_t) {
    return 0;
}

int32_t sovrel_ProcessInAppMessage(SovrelWindow, int32_t) {
    return kSovrelNotAvailable;
}

int32_t sovrel_UpdateMessages(SovrelWindow) {
    return kSovrelNotAvailable;
}

int32_t sovrel_StartAllChecks(SovrelWindow) {
    return kSovrelNotAvailable;
}

void sovrel_ProblemReportAddFile(const char16_t* path) {
    // Null and empty paths are ignored. Whether the file exists is not checked, and a path added
    // twice is listed twice.
    if (path == nullptr || *path == u'\0') {
        return;
    }
    const std::lock_guard lock(state().lock);
    state().reportFiles.push_back(path);
}

void sovrel_ProblemReportClearFiles() {
    const std::lock_guard lock(state().lock);
    state().reportFiles.clear();
}

int32_t sovrel_ProblemReportSend(SovrelWindow) {
    // Reports are never sent from this build.
    return kSovrelFailed;
}

// The count is a snapshot: another thread may change the list before the next call, so a loop over
// the files must still accept null from sovrel_ProblemReportGetFile.
int32_t sovrel_ProblemReportGetFileCount() {
    const std::lock_guard lock(state().lock);
    return static_cast<int32_t>(state().reportFiles.size());
}

char16_t* sovrel_ProblemReportGetFile(int32_t index) {
    const std::lock_guard lock(state().lock);
    const auto& files = state().reportFiles;
    if (index < 0 || static_cast<std::size_t>(index) >= files.size()) {
        return nullptr;
    }
    // Copied while the lock is held, since clearing the list on another thread would free the
    // string being read.
    return wideCopy(files[static_cast<std::size_t>(index)]);
}

int32_t sovrel_LanguageSupportIsEnabled() {
    return 0;
}

char16_t* sovrel_GetProductDisplayVersion(const char16_t* version) {
    return version != nullptr ? wideCopy(version) : nullptr;
}

char* sovrel_MakeLinkTargetURL(const char16_t* target, const char16_t* productId,
                               const char16_t* version, const char16_t* parameter,
                               const char16_t* language, const char16_t* extra) {
    // The key is copied out so that other entry points are not held up by the registry read.
    std::u16string userKey;
    {
        const std::lock_guard lock(state().lock);
        userKey = state().userKey;
    }
    const std::u16string base = linkBase(userKey);
    if (base.empty()) {
        return nullptr;
    }
    std::string url = utf8(base);
    // A base that already has a query is continued with '&': "B" becomes "B?target=..." and
    // "B?x=1" becomes "B?x=1&target=...". The base itself is not escaped, as that would break its
    // own separators.
    url += url.find('?') == std::string::npos ? '?' : '&';
    // These four appear even when empty: target "a b" and language "en" alone give
    // "target=a%20b&product=&version=&lang=en". The two below are left out when null or empty.
    url += "target=" + escaped(text(target)) + "&product=" + escaped(text(productId)) +
           "&version=" + escaped(text(version)) + "&lang=" + escaped(text(language));
    if (!text(parameter).empty()) {
        url += "&param=" + escaped(text(parameter));
    }
    if (!text(extra).empty()) {
        url += "&extra=" + escaped(text(extra));
    }
    return narrowCopy(url);
}

char* sovrel_MakeLinkTargetURLFromTarget(const char16_t* target, const char16_t* extra) {
    // The three facts are copied under one lock, so they belong together. The lock is released
    // before the call below, which takes the same mutex and would otherwise deadlock.
    std::u16string id, version, language;
    {
        const std::lock_guard lock(state().lock);
        id = state().productId;
        version = state().version;
        language = state().language;
    }
    return sovrel_MakeLinkTargetURL(target, id.c_str(), version.c_str(), nullptr, language.c_str(),
                                    extra);
}

void sovrel_FreeWideString(char16_t* text) {
    // Only for texts made by wideCopy; null is accepted, so the result of a wide-text call can be
    // passed here unchecked.
    std::free(text);
}

void sovrel_FreeString(char* text) {
    std::free(text);
}

int32_t sovrel_ex_AddEventListener(SovrelEventCallback, void*) {
    // The callback is not kept, so success does not promise that it will be called.
    return kSovrelOk;
}

char16_t* sovrel_ex_GetEventType(void*) {
    return nullptr;
}

void* sovrel_ex_InitializeContentWindow(SovrelWindow) {
    return nullptr;
}

int32_t sovrel_ex_AddContentWindowEventListener(void*, SovrelEventCallback, void*) {
    return kSovrelNotAvailable;
}

int32_t sovrel_ex_UpdateContentWindow(void*) {
    return kSovrelNotAvailable;
}

void sovrel_ex_FreeContentWindow(void*) {}

}  // extern "C"
