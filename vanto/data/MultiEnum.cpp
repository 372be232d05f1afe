#include "vanto/data/MultiEnum.h"

#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"

namespace vanto {

template <class E>
void TMultiEnumBase<E>::addSubEnum(const P<E>& subEnum) {
    if (m_locked) {
        throw CInvalidObjectStateError(lookupText(String(m_lockedKey), String(m_lockedText)), this);
    }
    if (!subEnum) {
        throw CInvalidArgError(String("subEnum"), String("addSubEnum"), this);
    }
    const std::int32_t count = subEnum->getCount();
    m_subEnums.push_back(subEnum);
    if (count == -1) {
        m_totalCount = -1;
    } else if (m_totalCount != -1) {
        m_totalCount += count;
    }
}

template <class E>
E* TMultiEnumBase<E>::advance() const {
    m_locked = true;
    if (m_current && !m_current->hasMore()) {
        m_current = nullptr;
        ++m_position;
    }
    while (!m_current) {
        if (m_position >= static_cast<std::int32_t>(m_subEnums.size())) {
            return nullptr;
        }
        m_current = m_subEnums[static_cast<std::size_t>(m_position)];
        if (m_current->hasMore()) {
            break;
        }
        m_current = nullptr;
        ++m_position;
    }
    return m_current.get();
}

template <class E>
std::int32_t TMultiEnumBase<E>::totalCount() const {
    m_locked = true;
    return m_totalCount;
}

template <class E>
void TMultiEnumBase<E>::resetAll() {
    m_locked = true;
    m_position = 0;
    m_current = nullptr;
    for (const P<E>& subEnum : m_subEnums) {
        subEnum->reset();
    }
}

template class TMultiEnumBase<IEnum>;
template class TMultiEnumBase<IConstEnum>;

CMultiEnum::CMultiEnum() noexcept
    : TMultiEnumBase("vanto.CMultiEnum.addLocked",
                     "No more sub enums can be added to a multi enum after one of its IEnum "
                     "methods has been called.") {}

P<CMultiEnum> CMultiEnum::create() {
    return newObject<CMultiEnum>();
}

bool CMultiEnum::hasMore() const {
    return advance() != nullptr;
}

std::int32_t CMultiEnum::getCount() const {
    return totalCount();
}

P<IBase> CMultiEnum::next() {
    IEnum* current = advance();
    if (!current) {
        throw CEndOfEnumError(this);
    }
    return current->next();
}

PC<IBase> CMultiEnum::nextConst() {
    return next();
}

void CMultiEnum::reset() {
    resetAll();
}

CConstMultiEnum::CConstMultiEnum() noexcept
    : TMultiEnumBase("vanto.CConstMultiEnum.addLocked",
                     "No more sub enums can be added to a multi enum after one of its "
                     "IConstEnum methods has been called.") {}

P<CConstMultiEnum> CConstMultiEnum::create() {
    return newObject<CConstMultiEnum>();
}

bool CConstMultiEnum::hasMore() const {
    return advance() != nullptr;
}

std::int32_t CConstMultiEnum::getCount() const {
    return totalCount();
}

PC<IBase> CConstMultiEnum::nextConst() {
    IConstEnum* current = advance();
    if (!current) {
        throw CEndOfEnumError(this);
    }
    return current->nextConst();
}

void CConstMultiEnum::reset() {
    resetAll();
}

}  // namespace vanto
