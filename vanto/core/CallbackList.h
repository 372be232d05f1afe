#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace vanto {

// The next id of a callback entry: a process-wide counter whose first value is 1. Every
// callback list of the framework numbers its entries from it, so an id names one entry of
// one list for the life of the process.
std::int32_t nextCallbackId();

// An ordered list of callbacks that holders append to and find again by the id of their
// entry. Appending, removing and calling may happen on different threads: a call runs over
// the entries present when it began, outside the list's lock, so a callback may change the
// list.
template <class... Args>
class TCallbackList {
public:
    using Callback = std::function<void(Args...)>;

    struct Entry {
        std::int32_t id;
        Callback callback;
    };

    // Appends the callback at the end; returns the id of its entry.
    std::int32_t add(Callback callback) {
        const std::int32_t id = nextCallbackId();
        std::lock_guard lock(m_mutex);
        m_entries.push_back(Entry{id, std::move(callback)});
        return id;
    }

    // Removes the entry of the id; false when there is none.
    bool remove(std::int32_t id) {
        std::lock_guard lock(m_mutex);
        const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                        [id](const Entry& e) { return e.id == id; });
        if (found == m_entries.end()) {
            return false;
        }
        m_entries.erase(found);
        return true;
    }

    void clear() {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

    bool isEmpty() const {
        std::lock_guard lock(m_mutex);
        return m_entries.empty();
    }

    std::size_t count() const {
        std::lock_guard lock(m_mutex);
        return m_entries.size();
    }

    std::vector<Entry> entries() const {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }

    // Calls every entry in list order. An entry with an empty callable raises
    // std::bad_function_call, and the later entries are not called.
    void callAll(Args... args) const {
        for (const Entry& entry : entries()) {
            entry.callback(args...);
        }
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

}  // namespace vanto
