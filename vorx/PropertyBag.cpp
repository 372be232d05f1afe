/*
 * Keeps typed values by name in a list that is searched in order. Set and SetFloat overwrite the
 * entry of a name or append one; the typed getters succeed only when the stored type is the one
 * asked for, and the index methods walk the same list. Public methods that touch the list take
 * lock_ themselves or through find. The helpers entry and inRange rely on the caller holding it,
 * since one thread cannot lock a std::mutex twice.
 */
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "vorx/Objects.h"

namespace vorx {
namespace {

// Lengths are compared first, so "Rate" never equals "Rates". Only A to Z are folded, by adding 32
// ('R' 82 becomes 'r' 114); bytes above 127 must match exactly. b must not be null, which entry
// checks.
bool sameName(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<unsigned char>(x + 32);
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<unsigned char>(y + 32);
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

// The component's bag of named values. Names compare without regard to (ASCII) case; the bag
// may be filled on one thread and read on another, so its entries are locked.
class CPropertyBag final : public CThreadSafeInterface_Impl<IProperties, kIdProperties> {
public:
    bool QueryInterface(int32_t id, void** out) override {
        if (id < 0) {
            *out = this;
            AddRef();
            return true;
        }
        return CThreadSafeInterface_Impl::QueryInterface(id, out);
    }

    // Types are not converted: a value stored as kPropertyUInt32 gives false here and leaves out
    // untouched. Only the low 32 bits count, so a stored 0xFFFFFFFF reads as -1.
    bool GetInt32(const char* name, int32_t* out) override {
        uintptr_t v = 0;
        if (!find(name, kPropertyInt32, &v)) {
            return false;
        }
        *out = static_cast<int32_t>(static_cast<uint32_t>(v));
        return true;
    }
    bool GetInt32(IString* name, int32_t* out) override {
        return name && GetInt32(name->GetText(), out);
    }
    bool GetFloat(const char* name, float* out) override {
        uintptr_t v = 0;
        if (!find(name, kPropertyFloat, &v)) {
            return false;
        }
        // The entry holds the float's bit pattern, so it is copied and not converted: 0x3F800000
        // gives 1.0, where a numeric cast would give 1065353216.
        const uint32_t bits = static_cast<uint32_t>(v);
        std::memcpy(out, &bits, sizeof bits);
        return true;
    }
    bool GetFloat(IString* name, float* out) override {
        return name && GetFloat(name->GetText(), out);
    }
    bool GetUInt32(const char* name, uint32_t* out) override {
        uintptr_t v = 0;
        if (!find(name, kPropertyUInt32, &v)) {
            return false;
        }
        *out = static_cast<uint32_t>(v);
        return true;
    }
    bool GetUInt32(IString* name, uint32_t* out) override {
        return name && GetUInt32(name->GetText(), out);
    }
    bool GetInterface(const char* name, IInterface** out) override {
        std::lock_guard guard(lock_);
        const Entry* e = entry(name);
        if (!e || e->type != kPropertyInterface) {
            return false;
        }
        *out = e->object.get();
        // The reference is added while lock_ is held; otherwise a Set on another thread could drop
        // the bag's own reference first. An entry holding no object still answers true, with null.
        if (*out) {
            (*out)->AddRef();
        }
        return true;
    }
    bool GetInterface(IString* name, IInterface** out) override {
        return name && GetInterface(name->GetText(), out);
    }
    bool Contains(const char* name) override {
        std::lock_guard guard(lock_);
        return entry(name) != nullptr;
    }
    int32_t GetCount() override {
        std::lock_guard guard(lock_);
        return static_cast<int32_t>(entries_.size());
    }
    int32_t GetTypeAt(int32_t index) override {
        std::lock_guard guard(lock_);
        return inRange(index) ? entries_[static_cast<size_t>(index)].type : kPropertyNone;
    }
    uintptr_t GetValueAt(int32_t index) override {
        std::lock_guard guard(lock_);
        if (!inRange(index)) {
            return 0;
        }
        const Entry& e = entries_[static_cast<size_t>(index)];
        // The pointer of an interface entry comes without an added reference, unlike in
        // GetInterface.
        return e.type == kPropertyInterface ? reinterpret_cast<uintptr_t>(e.object.get()) : e.value;
    }
    IString* GetNameAt(int32_t index) override {
        std::lock_guard guard(lock_);
        if (!inRange(index)) {
            return nullptr;
        }
        return makeNarrowText(entries_[static_cast<size_t>(index)].name.c_str(), -1);
    }
    void Set(const char* name, uintptr_t value, int32_t type) override {
        if (!name) {
            return;
        }
        Ref<IInterface> object;
        if (type == kPropertyInterface) {
            // From here on the Ref alone holds the object, so value is cleared and GetValueAt
            // takes the pointer from the Ref.
            object = Ref<IInterface>::share(reinterpret_cast<IInterface*>(value));
            value = 0;
        }
        std::lock_guard guard(lock_);
        Entry* e = entry(name);
        if (!e) {
            entries_.push_back(Entry{name, type, value, std::move(object)});
            return;
        }
        // All three fields are overwritten, so an entry that changes from an interface to a number
        // lets go of its object. It keeps its index and the spelling its name was first set with.
        e->type = type;
        e->value = value;
        e->object = std::move(object);
    }
    void SetFloat(const char* name, float value) override {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Set(name, bits, kPropertyFloat);
    }

private:
    struct Entry {
        std::string name;
        int32_t type = kPropertyNone;
        uintptr_t value = 0;
        Ref<IInterface> object;  // the value of an entry of type kPropertyInterface
    };

    ~CPropertyBag() override = default;

    bool inRange(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < entries_.size();
    }
    // The result points into entries_ and holds only while lock_ is held, as a later push_back may
    // move the entries.
    Entry* entry(const char* name) {
        if (!name) {
            return nullptr;
        }
        for (Entry& e : entries_) {
            if (sameName(e.name, name)) {
                return &e;
            }
        }
        return nullptr;
    }
    bool find(const char* name, int32_t type, uintptr_t* value) {
        std::lock_guard guard(lock_);
        const Entry* e = entry(name);
        if (!e || e->type != type) {
            return false;
        }
        *value = e->value;
        return true;
    }

    std::mutex lock_;
    std::vector<Entry> entries_;
};

}  // namespace

IProperties* makePropertyBag() {
    return new CPropertyBag;
}

}  // namespace vorx
