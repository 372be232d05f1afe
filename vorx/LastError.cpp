#include "vorx/LastError.h"

#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace vorx {
namespace {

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
    Ref<IInterface> error;
    std::shared_ptr<ThreadToken> thread;  // none until the entry is refreshed
};

class CLastErrorStore {
public:
    // What an entry lets go of (the previous object, ended entries) is declared before the
    // lock and so released after it is left.
    void set(int32_t code, IInterface* error) {
        Ref<IInterface> kept = Ref<IInterface>::share(error);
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

}  // namespace

void setThreadLastError(int32_t code, IInterface* error) {
    lastErrors().set(code, error);
}

int32_t threadLastError() {
    return lastErrors().get();
}

}  // namespace vorx
