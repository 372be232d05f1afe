#include "vanto/core/FrailArray.h"

#include <algorithm>

#include "vanto/core/Enum.h"

namespace vanto {

class CFrailArrayTemplateBase::CFrailEnum : public CObject, public IFrailEnum {
public:
    explicit CFrailEnum(P<Storage> storage) : m_storage(std::move(storage)) {}

    bool hasMore() const override { return m_index < m_storage->getCount(); }
    std::int32_t getCount() const override { return m_storage->getCount(); }
    PFrail<IBase> next() override {
        if (!hasMore()) {
            throw CEndOfEnumError(this);
        }
        PFrail<IBase> item = (*m_storage)[m_index];
        ++m_index;
        return item;
    }
    void reset() override { m_index = 0; }

private:
    P<Storage> m_storage;
    std::int32_t m_index = 0;
};

namespace {

constexpr std::int32_t kGrowthStep = 10;

}  // namespace

CFrailArrayTemplateBase::CFrailArrayTemplateBase() : m_storage(newObject<Storage>(kGrowthStep)) {}

CFrailArrayTemplateBase::~CFrailArrayTemplateBase() = default;

P<IFrailEnum> CFrailArrayTemplateBase::createEnum() const {
    return newObject<CFrailEnum>(m_storage);
}

void CFrailArrayTemplateBase::addItem(IBase* item, bool strong) {
    m_storage->add(PFrail<IBase>(item, strong));
}

bool CFrailArrayTemplateBase::removeItem(const IBase* item) {
    const Storage& entries = *m_storage;
    for (std::int32_t i = 0; i < entries.getCount(); ++i) {
        if (entries[i].get() == item) {
            m_storage->removeAt(i);
            return true;
        }
    }
    return false;
}

std::vector<IBase*> CFrailArrayTemplateBase::snapshot() const {
    std::vector<IBase*> entries;
    entries.reserve(static_cast<std::size_t>(getCount()));
    for (std::int32_t i = 0; i < getCount(); ++i) {
        entries.push_back(itemAt(i));
    }
    return entries;
}

bool CFrailArrayTemplateBase::stillListed(const std::vector<IBase*>& entries,
                                          std::size_t index) const {
    IBase* const item = entries[index];
    const auto occurrence = std::count(entries.begin(), entries.begin() + index + 1, item);
    std::int32_t listed = 0;
    for (std::int32_t i = 0; i < getCount(); ++i) {
        listed += itemAt(i) == item ? 1 : 0;
    }
    return listed >= occurrence;
}

}  // namespace vanto
