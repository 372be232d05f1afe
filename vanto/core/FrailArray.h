#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/SimpleArray.h"

namespace vanto {

// An enumeration over the entries of a frail array: next gives the entry as it is stored,
// holding a reference only when the entry holds one, and raises CEndOfEnumError past the end.
class IFrailEnum : public virtual IBase {
public:
    virtual bool hasMore() const = 0;
    virtual std::int32_t getCount() const = 0;
    virtual PFrail<IBase> next() = 0;
    virtual void reset() = 0;
};

// The untyped part of every TFrailArray: the entries, each an IBase pointer that holds a
// reference of its object only when it was added strongly.
class CFrailArrayTemplateBase : public CObject {
public:
    using Storage = TCleaningSimpleArray<PFrail<IBase>>;

    CFrailArrayTemplateBase();
    CFrailArrayTemplateBase(const CFrailArrayTemplateBase&) = delete;
    CFrailArrayTemplateBase& operator=(const CFrailArrayTemplateBase&) = delete;

    std::int32_t getCount() const noexcept { return m_storage->getCount(); }
    // An enumeration over the live entries; it keeps them alive after the array is gone.
    P<IFrailEnum> createEnum() const;

    class CFrailEnum;

protected:
    ~CFrailArrayTemplateBase() override;

    void addItem(IBase* item, bool strong);
    bool removeItem(const IBase* item);
    IBase* itemAt(std::int32_t index) const noexcept { return (*m_storage)[index].get(); }
    // The objects of the entries as they stand, first to last.
    std::vector<IBase*> snapshot() const;
    // Whether the entry at position index of a snapshot is still in the array: its object
    // is listed at least as often as it occurs in the snapshot up to that position. Entries
    // removed since the snapshot are not, and neither are their objects once they are gone.
    bool stillListed(const std::vector<IBase*>& entries, std::size_t index) const;

private:
    P<Storage> m_storage;
};

// The listener list of an observable object: listeners of interface T, each either held by
// a reference (strong) or only pointed to (frail). A frail listener removes itself from every
// list before it is destroyed.
template <class T>
class TFrailArray : public CFrailArrayTemplateBase {
public:
    // Appends the listener, holding a reference of it when strong is true.
    void add(T* listener, bool strong) { addItem(listener, strong); }
    // Removes the first entry pointing to the listener; true when there was one.
    bool remove(const T* listener) { return removeItem(listener); }

    // The listener of the entry at index, held by a reference for as long as the result
    // lives; null when the entry's object does not offer T.
    PFrail<T> get(std::int32_t index) const {
        return PFrail<T>(interfaceCast<T>(itemAt(index)), true);
    }

    // Calls call (T&) for every listener, from the last to the first, holding each by a
    // reference during its call and skipping entries whose object does not offer T. A
    // listener may remove itself or others, or add listeners, while it is called; those added
    // are not called in this walk.
    template <class Call>
    void notify(Call&& call) {
        // The walk runs over the entries present at its start, so listeners may remove any
        // entry meanwhile: removed ones are skipped and no listener is told twice.
        const std::vector<IBase*> entries = snapshot();
        for (std::size_t i = entries.size(); i-- > 0;) {
            if (!stillListed(entries, i)) {
                continue;
            }
            if (const PFrail<T> listener(interfaceCast<T>(entries[i]), true); listener) {
                call(*listener.get());
            }
        }
    }
};

// Adds the listener to the array with a reference held.
template <class T>
void frailArrayAddStrong(TFrailArray<T>& array, std::type_identity_t<T>* listener) {
    array.add(listener, true);
}

// Ends the hold on a listener that TFrailArray::get gave.
template <class T>
void releaseFrailItemRef(PFrail<T>& item) noexcept {
    item = PFrail<T>();
}

}  // namespace vanto
