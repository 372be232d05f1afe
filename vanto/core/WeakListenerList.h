#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/WeakReference.h"

namespace vanto {

// Listeners of interface T pointed to without references. A listener that is a CWeakTarget may
// go without removing itself: its entry is skipped from then on and dropped at the next add or
// notify. Any other listener removes itself before it goes. One thread.
template <class T>
class TWeakListenerList {
public:
    void add(T* listener) {
        dropGone();
        if (listener == nullptr) {
            return;
        }
        SEntry entry{listener, nullptr, nullptr, ++m_lastSerial};
        if (const auto* const target = dynamic_cast<const CWeakTarget*>(listener)) {
            entry.object = dynamic_cast<const CReferencable*>(listener);
            entry.life = entry.object != nullptr ? target->getLifeToken() : nullptr;
        }
        m_entries.push_back(std::move(entry));
    }
    // Removes the last entry of the listener; true when there was one.
    bool remove(const T* listener) {
        const auto found =
            std::find_if(m_entries.rbegin(), m_entries.rend(),
                         [listener](const SEntry& e) { return e.listener == listener; });
        if (found == m_entries.rend()) {
            return false;
        }
        m_entries.erase(std::next(found).base());
        return true;
    }
    // Entries whose listeners may still be reached.
    std::int32_t getCount() const {
        return static_cast<std::int32_t>(std::count_if(
            m_entries.begin(), m_entries.end(), [](const SEntry& e) { return e.isReachable(); }));
    }

    // Calls call (T&) for every listener from the last added to the first, holding each by a
    // reference during its call. Listeners removed meanwhile, or gone, are not called; those
    // added meanwhile are not called in this walk.
    template <class Call>
    void notify(Call&& call) {
        dropGone();
        std::vector<std::uint64_t> serials;
        serials.reserve(m_entries.size());
        for (const SEntry& entry : m_entries) {
            serials.push_back(entry.serial);
        }
        for (auto serial = serials.rbegin(); serial != serials.rend(); ++serial) {
            const auto found =
                std::find_if(m_entries.begin(), m_entries.end(),
                             [serial](const SEntry& e) { return e.serial == *serial; });
            if (found == m_entries.end() || !found->isReachable()) {
                continue;
            }
            const P<T> listener(found->listener);
            call(*listener);
        }
    }

private:
    struct SEntry {
        T* listener;
        const CReferencable* object;
        TLifeToken life;
        std::uint64_t serial;
        bool isReachable() const { return isStillAlive(life, object); }
    };

    void dropGone() {
        std::erase_if(m_entries, [](const SEntry& e) { return !e.isReachable(); });
    }

    std::vector<SEntry> m_entries;
    std::uint64_t m_lastSerial = 0;
};

}  // namespace vanto
