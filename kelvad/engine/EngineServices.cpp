/*
 * Forwards disc type questions to the vorx helpers and keeps one process-wide manager reference
 * behind a mutex. Objects leave as raw pointers that carry one reference for the receiver, which
 * is why callers in here adopt what GetLegacyManager returns. The last error is kept per thread by
 * vorx and takes no part in the lock. The locale tag is worked out anew from the environment on
 * each call.
 */
#include "kelvad/engine/EngineServices.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>

#include "kelvad/engine/EngineString.h"
#include "vorx/DiscTypes.h"
#include "vorx/LastError.h"

namespace {

std::mutex managerLock;
// The reference is constructed on first use, so a call during another file's static initialization
// finds it ready. Callers hold managerLock while they touch it.
vorx::Ref<vorx::IManager>& managerRef() {
    static vorx::Ref<vorx::IManager> manager;
    return manager;
}

// The user's locale name from the environment, as the C library takes it for messages.
std::string userLocaleName() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // A variable set to an empty text counts as unset, so the next one decides.
        if (value && *value) {
            return value;
        }
    }
    return {};
}

bool allLetters(const std::string& s) {
    for (const char c : s) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return !s.empty();
}

}  // namespace

int32_t GetDiscTypeCategory(int32_t type) {
    return vorx::discTypeCategory(type);
}

vorx::IString* GetStringFromDiscType(int32_t type) {
    const char* name = vorx::discTypeName(type);
    if (vorx::Ref<vorx::IManager> manager = vorx::Ref<vorx::IManager>::adopt(GetLegacyManager())) {
        return manager->CreateStringA(name, -1);
    }
    return new CString_Impl(name, kCodePageAnsi, -1);
}

bool IsDiscTypeROM(int32_t type) {
    return vorx::isDiscTypeROM(type);
}

bool IsDiscTypeRewriteable(int32_t type) {
    return vorx::isDiscTypeRewriteable(type);
}

bool IsDiscTypeWriteable(int32_t type) {
    return vorx::isDiscTypeWriteable(type);
}

void SetLegacyManager(vorx::IManager* manager) {
    // kept is declared before guard and so destroyed after it: the previous manager, swapped into
    // kept, is released with the lock already free. Its destructor could otherwise deadlock by
    // calling back into these functions.
    vorx::Ref<vorx::IManager> kept = vorx::Ref<vorx::IManager>::share(manager);
    std::lock_guard guard(managerLock);
    std::swap(managerRef(), kept);
}

vorx::IManager* GetLegacyManager() {
    std::lock_guard guard(managerLock);
    // The copy adds its reference under the lock, before another thread can swap the manager out
    // and drop the last one.
    return vorx::Ref<vorx::IManager>(managerRef()).detach();
}

vorx::IMessageSink* GetLegacyManagerService() {
    const auto manager = vorx::Ref<vorx::IManager>::adopt(GetLegacyManager());
    return vorx::query<vorx::IMessageSink>(manager.get(), vorx::kIdMessageSink).detach();
}

bool IsErrorCode(int32_t code) {
    return code <= 0;
}

void SetLastErrorForThread(int32_t code, vorx::IInterface* error) {
    if (!IsErrorCode(code)) {
        return;
    }
    vorx::setThreadLastError(code, error);
}

int32_t GetLastErrorForThread() {
    return vorx::threadLastError();
}

vorx::IString* GetLocaleTag() {
    // language[_COUNTRY][.codeset][@modifier]
    std::string name = userLocaleName();
    // "de_DE.UTF-8@euro" is cut to "de_DE", which later becomes "de-de". "C" loses its language
    // below and ends as an empty tag.
    name = name.substr(0, name.find_first_of(".@"));
    const size_t underscore = name.find('_');
    std::string language = name.substr(0, underscore);
    std::string country = underscore == std::string::npos ? "" : name.substr(underscore + 1);
    if (!allLetters(language) || language.size() < 2 || language.size() > 3) {
        language.clear();  // "C", "POSIX" and the like name no language
    }
    if (!allLetters(country) || country.size() != 2) {
        country.clear();
    }
    std::string tag = language + "-";
    if (country.empty()) {
        tag.pop_back();
    } else {
        tag += country;
    }
    if (tag.size() > 31) {
        tag.resize(31);
    }
    for (char& c : tag) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return new CString_Impl(tag.c_str(), kCodePageAnsi, -1);
}
