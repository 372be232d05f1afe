#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Enum.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// The common part of the concatenations of enumerations: the sub-enumerations in the order of
// adding, the one being read, and the lock that ends the adding. E is the enumeration interface
// of the elements (IEnum or IConstEnum). Elements come in the order of the sub-enumerations
// and, within each, in its own order; sub-enumerations without elements are passed over.
template <class E>
class TMultiEnumBase : public CObject {
public:
    TMultiEnumBase(const TMultiEnumBase&) = delete;
    TMultiEnumBase& operator=(const TMultiEnumBase&) = delete;

    // Appends the enumeration (held by a reference) and adds its count to the total; a count
    // of -1 makes the total -1 for good. After the first enumeration call, raises
    // CInvalidObjectStateError and changes nothing; a null enumeration raises CInvalidArgError.
    void addSubEnum(const P<E>& subEnum);

protected:
    // lockedKey and lockedText: the text of the error of a late addSubEnum.
    TMultiEnumBase(const char* lockedKey, const char* lockedText) noexcept
        : m_lockedKey(lockedKey), m_lockedText(lockedText) {}
    ~TMultiEnumBase() override = default;

    // Locks the concatenation and moves current to the next sub-enumeration with elements;
    // null when every one is read to its end.
    E* advance() const;
    // The count of all sub-enumerations, or -1; locks.
    std::int32_t totalCount() const;
    // Back to the first element: every sub-enumeration is reset too, so that the
    // concatenation yields its elements again.
    void resetAll();

private:
    const char* m_lockedKey;
    const char* m_lockedText;
    std::vector<P<E>> m_subEnums;
    mutable P<E> m_current;
    mutable std::int32_t m_position = 0;
    std::int32_t m_totalCount = 0;
    mutable bool m_locked = false;
};

// The concatenation of enumerations of objects.
class CMultiEnum : public TMultiEnumBase<IEnum>, public IEnum {
public:
    CMultiEnum() noexcept;
    // A new, empty concatenation that still takes sub-enumerations.
    static P<CMultiEnum> create();

    bool hasMore() const override;
    std::int32_t getCount() const override;
    // The next element of the current sub-enumeration; CEndOfEnumError (object: this
    // concatenation) when there is none.
    P<IBase> next() override;
    PC<IBase> nextConst() override;
    void reset() override;
};

// The concatenation of enumerations of constant objects.
class CConstMultiEnum : public TMultiEnumBase<IConstEnum>, public IConstEnum {
public:
    CConstMultiEnum() noexcept;
    static P<CConstMultiEnum> create();

    bool hasMore() const override;
    std::int32_t getCount() const override;
    PC<IBase> nextConst() override;
    void reset() override;
};

extern template class TMultiEnumBase<IEnum>;
extern template class TMultiEnumBase<IConstEnum>;

}  // namespace vanto
