/*
 * Keeps numbered 64-bit option values in a map and tells registered listeners when one is added or
 * changes. The setters all end in SetValue, which stores under the mutex and calls the listeners
 * after releasing it, on the thread that made the change. Clone and GetEntries copy the values
 * under the same mutex, so what they return does not follow later changes.
 */
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "vorx/Objects.h"
#include "vorx/Writer.h"

namespace vorx {
namespace {

class COptionsEntry final : public CSharedObject_Impl<IOptionsEntry, kIdOptionsEntry> {
public:
    COptionsEntry(int32_t id, int64_t value) : id_(id), value_(value) {}
    int32_t GetId() override { return id_; }
    int64_t GetValue() override { return value_; }

private:
    ~COptionsEntry() override = default;
    const int32_t id_;
    const int64_t value_;
};

// Walks a snapshot of entries that it owns.
class CEntryEnum final : public CSharedObject_Impl<IEnum, kIdEnum> {
public:
    explicit CEntryEnum(std::vector<Ref<IOptionsEntry>> entries, size_t at = 0)
        : entries_(std::move(entries)), at_(at) {}
    int32_t GetCount() override { return static_cast<int32_t>(entries_.size()); }
    bool HasMore() override { return at_ < entries_.size(); }
    void Reset() override { at_ = 0; }
    IInterface* Next(int32_t id) override {
        if (at_ >= entries_.size()) {
            return nullptr;
        }
        void* out = nullptr;
        // The position moves on before the query, so an entry that does not answer id is passed
        // over and gives null; null alone therefore does not mean the end, which HasMore tells.
        return entries_[at_++]->QueryInterface(id, &out) ? static_cast<IInterface*>(out) : nullptr;
    }
    // The copy shares the entry objects and continues from the current position, not from the
    // start.
    IEnum* Clone() override { return new CEntryEnum(entries_, at_); }

private:
    ~CEntryEnum() override = default;
    const std::vector<Ref<IOptionsEntry>> entries_;
    size_t at_;
};

class COptions final : public CSharedObject_Impl<IOptions, kIdOptions> {
public:
    COptions() = default;
    explicit COptions(std::map<int32_t, int64_t> values) : values_(std::move(values)) {}

    void SetOption(int32_t option, int64_t value) override { SetValue(option, value); }
    // An absent option reads as 0, the same as a stored 0; HasOption tells them apart.
    int64_t GetOption(int32_t option) override {
        int64_t value = 0;
        GetValue(option, &value);
        return value;
    }
    bool HasOption(int32_t option) override { return HasValue(option); }

    // Keeps only the low 32 bits: a stored 0x100000005 comes back as 5.
    int32_t GetInt(int32_t option) override { return static_cast<int32_t>(GetOption(option)); }
    void SetInt(int32_t option, int32_t value) override { SetValue(option, value); }
    bool HasValue(int32_t option) override {
        std::lock_guard guard(lock_);
        return values_.contains(option);
    }
    bool GetValue(int32_t option, int64_t* value) override {
        std::lock_guard guard(lock_);
        const auto it = values_.find(option);
        const bool found = it != values_.end();
        if (value) {
            *value = found ? it->second : 0;
        }
        return found;
    }
    void SetValue(int32_t option, int64_t value) override {
        std::vector<Ref<IOptionsListener>> told;
        {
            std::lock_guard guard(lock_);
            // A first store counts as a change whatever its value: setting a new option to 0
            // notifies, setting it to 0 again returns early.
            const auto [it, added] = values_.try_emplace(option, value);
            if (!added && it->second == value) {
                return;
            }
            it->second = value;
            // The copy holds its own references, so a listener may remove itself or others during
            // the calls without upsetting the loop below.
            told = listeners_;
        }
        // The mutex is not recursive, so it must be free here: a listener that reads or sets an
        // option from its callback would otherwise deadlock.
        for (const auto& listener : told) {
            listener->OnOptionChanged(this, option, value);
        }
    }
    IOptions* Clone() override {
        std::lock_guard guard(lock_);
        // Only the values are copied; the new object starts without listeners.
        return new COptions(values_);
    }
    IEnum* GetEntries() override {
        std::vector<Ref<IOptionsEntry>> entries;
        std::lock_guard guard(lock_);
        entries.reserve(values_.size());
        for (const auto& [id, value] : values_) {
            entries.push_back(Ref<IOptionsEntry>::adopt(new COptionsEntry(id, value)));
        }
        return new CEntryEnum(std::move(entries));
    }
    bool AddListener(IOptionsListener* listener) override {
        if (!listener) {
            return false;
        }
        {
            std::lock_guard guard(lock_);
            // Listeners are compared by pointer, so adding the same one twice answers false and it
            // hears each change once.
            if (find(listener) != listeners_.end()) {
                return false;
            }
            listeners_.push_back(Ref<IOptionsListener>::share(listener));
        }
        listener->OnAttach(this);
        return true;
    }
    bool RemoveListener(IOptionsListener* listener) override {
        Ref<IOptionsListener> removed;
        {
            std::lock_guard guard(lock_);
            const auto it = find(listener);
            if (!listener || it == listeners_.end()) {
                return false;
            }
            // Moving the reference out keeps the listener alive until OnDetach has returned, even
            // if the list held the last one.
            removed = std::move(*it);
            listeners_.erase(it);
        }
        removed->OnDetach(this);
        return true;
    }

private:
    ~COptions() override = default;
    std::vector<Ref<IOptionsListener>>::iterator find(const IOptionsListener* listener) {
        return std::find_if(listeners_.begin(), listeners_.end(),
                            [listener](const auto& known) { return known.get() == listener; });
    }
    std::mutex lock_;
    std::map<int32_t, int64_t> values_;
    std::vector<Ref<IOptionsListener>> listeners_;
};

}  // namespace

IOptions* makeOptions() {
    return new COptions;
}

}  // namespace vorx
