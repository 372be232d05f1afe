/*
 * Keeps named values in insertion order and finds them by a linear search that ignores ASCII case.
 * Every value is stored as a uintptr_t beside a type number, and the typed getters pass through
 * getTyped, which demands exactly that type. For interface values the entry also holds a counted
 * reference, which keeps the raw pointer in value alive. Set replaces an entry whose name matches,
 * so names stay unique.
 */
#include "kelvad/engine/PropertyBag.h"

#include <cstring>
#include <utility>

#include "kelvad/engine/EngineString.h"

namespace {

// Folds only A to Z, independent of the locale; other bytes must match exactly. A shorter text
// ends the loop at its 0, which differs from the other text's character.
bool equalIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a);
        unsigned char y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<unsigned char>(x + 32);
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<unsigned char>(y + 32);
        }
        if (x != y) {
            return false;
        }
        if (x == 0) {
            return true;
        }
    }
}

}  // namespace

// Popping by hand fixes the order in which the held references are released.
CProperties_Impl::~CProperties_Impl() {
    // Last entry first.
    while (!entries_.empty()) {
        entries_.pop_back();
    }
}

const CProperties_Impl::Entry* CProperties_Impl::FindEntry(const char* name) const {
    if (!name) {
        return nullptr;
    }
    for (const Entry& e : entries_) {
        if (equalIgnoringCase(e.name->GetText(), name)) {
            return &e;
        }
    }
    return nullptr;
}

CProperties_Impl::Entry* CProperties_Impl::FindEntry(const char* name) {
    // as_const selects the const overload; without it this function would call itself endlessly.
    // Casting the const away is allowed because the object is not const here.
    return const_cast<Entry*>(std::as_const(*this).FindEntry(name));
}

bool CProperties_Impl::getTyped(const char* name, int32_t type, uintptr_t* value) const {
    const Entry* e = FindEntry(name);
    // There is no conversion between types: a value stored as Int32 is not found as UInt32. On
    // failure the output keeps its old content, and the typed getters pass that on.
    if (!e || e->type != type) {
        return false;
    }
    *value = e->value;
    return true;
}

bool CProperties_Impl::GetInt32(const char* name, int32_t* out) {
    uintptr_t v = 0;
    if (!getTyped(name, vorx::kPropertyInt32, &v)) {
        return false;
    }
    *out = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
}

bool CProperties_Impl::GetInt32(vorx::IString* name, int32_t* out) {
    return name && GetInt32(name->GetText(), out);
}

bool CProperties_Impl::GetFloat(const char* name, float* out) {
    uintptr_t v = 0;
    if (!getTyped(name, vorx::kPropertyFloat, &v)) {
        return false;
    }
    // The value holds the float's bit pattern, not a converted number: 1.0f is stored as
    // 0x3F800000. SetFloat packs it the same way.
    const auto bits = static_cast<uint32_t>(v);
    std::memcpy(out, &bits, sizeof bits);
    return true;
}

bool CProperties_Impl::GetFloat(vorx::IString* name, float* out) {
    return name && GetFloat(name->GetText(), out);
}

bool CProperties_Impl::GetUInt32(const char* name, uint32_t* out) {
    uintptr_t v = 0;
    if (!getTyped(name, vorx::kPropertyUInt32, &v)) {
        return false;
    }
    *out = static_cast<uint32_t>(v);
    return true;
}

bool CProperties_Impl::GetUInt32(vorx::IString* name, uint32_t* out) {
    return name && GetUInt32(name->GetText(), out);
}

bool CProperties_Impl::GetInterface(const char* name, vorx::IInterface** out) {
    uintptr_t v = 0;
    if (!getTyped(name, vorx::kPropertyInterface, &v)) {
        return false;
    }
    *out = reinterpret_cast<vorx::IInterface*>(v);
    // A stored null pointer still counts as found and yields null. Otherwise the caller receives a
    // reference of its own to release.
    if (*out) {
        (*out)->AddRef();
    }
    return true;
}

bool CProperties_Impl::GetInterface(vorx::IString* name, vorx::IInterface** out) {
    return name && GetInterface(name->GetText(), out);
}

bool CProperties_Impl::Contains(const char* name) {
    return FindEntry(name) != nullptr;
}

int32_t CProperties_Impl::GetCount() {
    return static_cast<int32_t>(entries_.size());
}

int32_t CProperties_Impl::GetTypeAt(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) {
        return vorx::kPropertyNone;
    }
    return entries_[static_cast<size_t>(index)].type;
}

// An interface value comes back as the bare pointer with no reference added, valid only while the
// entry holds it. Since 0 can also be a stored value, GetTypeAt is what tells a bad index apart.
uintptr_t CProperties_Impl::GetValueAt(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) {
        return 0;
    }
    return entries_[static_cast<size_t>(index)].value;
}

vorx::IString* CProperties_Impl::GetNameAt(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) {
        return nullptr;
    }
    // The temporary copy adds a reference, and detach passes it to the caller.
    return vorx::Ref<vorx::IString>(entries_[static_cast<size_t>(index)].name).detach();
}

void CProperties_Impl::Set(const char* name, uintptr_t value, int32_t type) {
    if (!name) {
        return;
    }
    // The new reference first: setting the object an entry already holds keeps it alive.
    vorx::Ref<vorx::IInterface> object;
    if (type == vorx::kPropertyInterface) {
        object = vorx::Ref<vorx::IInterface>::share(reinterpret_cast<vorx::IInterface*>(value));
    }
    if (Entry* e = FindEntry(name)) {
        e->value = value;
        e->type = type;
        // Drops the reference to the object held before. For plain types object is empty, so an
        // entry changed from an interface to a number holds no object any longer.
        e->object = std::move(object);
        return;
    }
    // The name is copied into a new text, so the caller's buffer need not outlive the call. That
    // text starts with one reference, which adopt takes over without adding another. Later updates
    // keep this first spelling.
    entries_.push_back(
        Entry{vorx::Ref<vorx::IString>::adopt(new CString_Impl(name, kCodePageAnsi, -1)), type,
              value, std::move(object)});
}

void CProperties_Impl::SetFloat(const char* name, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Set(name, bits, vorx::kPropertyFloat);
}

vorx::IProperties* CreatePropertyBag() {
    return new CProperties_Impl;
}
