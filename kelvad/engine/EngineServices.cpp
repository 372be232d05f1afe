#include "kelvad/engine/EngineServices.h"

#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "kelvad/engine/EngineString.h"
#include "vorx/DiscTypes.h"

namespace {

std::mutex managerLock;
vorx::Ref<vorx::IManager>& managerRef() {
    static vorx::Ref<vorx::IManager> manager;
    return manager;
}

// The last-error store. An entry belongs to a kernel thread id; since ids are reused, each
// entry also holds the token of the thread that made it, which that thread's thread_local
// guard marks as ended when the thread exits. Entries of ended threads are dropped.
struct ThreadToken {
    std::atomic<bool> alive{true};
};

struct TokenGuard {
    std::shared_ptr<ThreadToken> token = std::make_shared<ThreadToken>();
    ~TokenGuard() { token->alive.store(false, std::memory_order_release); }
};

std::shared_ptr<ThreadToken> currentThreadToken() {
    thread_local TokenGuard guard;
    return guard.token;
}

struct ErrorEntry {
    int32_t code = 0;
    vorx::Ref<vorx::IInterface> error;
    std::shared_ptr<ThreadToken> thread;  // none until the entry is refreshed
};

class CLastErrorStore {
public:
    // What an entry lets go of (the previous object, ended entries) is declared before the
    // lock and so released after it is left.
    void set(int32_t code, vorx::IInterface* error) {
        vorx::Ref<vorx::IInterface> kept = vorx::Ref<vorx::IInterface>::share(error);
        std::map<pid_t, ErrorEntry> ended;
        std::lock_guard guard(lock_);
        ErrorEntry& e = refreshed();
        ended = takeEnded();
        e.code = code;
        std::swap(e.error, kept);
    }

    int32_t get() {
        std::map<pid_t, ErrorEntry> ended;
        std::lock_guard guard(lock_);
        const int32_t code = refreshed().code;
        ended = takeEnded();
        return code;
    }

private:
    // The calling thread's entry, made when missing, cleared when it belonged to an earlier
    // thread with the same id.
    ErrorEntry& refreshed() {
        ErrorEntry& e = entries_[::gettid()];
        std::shared_ptr<ThreadToken> me = currentThreadToken();
        if (e.thread != me) {
            e.thread = std::move(me);
            e.code = 0;
            e.error.reset();
        }
        return e;
    }
    std::map<pid_t, ErrorEntry> takeEnded() {
        std::map<pid_t, ErrorEntry> ended;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (!it->second.thread || !it->second.thread->alive.load(std::memory_order_acquire)) {
                ended.insert(entries_.extract(it++));
            } else {
                ++it;
            }
        }
        return ended;
    }

    std::mutex lock_;
    std::map<pid_t, ErrorEntry> entries_;
};

CLastErrorStore& lastErrors() {
    static CLastErrorStore store;
    return store;
}

// The user's locale name from the environment, as the C library takes it for messages.
std::string userLocaleName() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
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
    vorx::Ref<vorx::IManager> kept = vorx::Ref<vorx::IManager>::share(manager);
    std::lock_guard guard(managerLock);
    std::swap(managerRef(), kept);
}

vorx::IManager* GetLegacyManager() {
    std::lock_guard guard(managerLock);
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
    lastErrors().set(code, error);
}

int32_t GetLastErrorForThread() {
    return lastErrors().get();
}

vorx::IString* GetLocaleTag() {
    // language[_COUNTRY][.codeset][@modifier]
    std::string name = userLocaleName();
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
