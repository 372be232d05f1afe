#include "vanto/core/KeyTrigger.h"

#include <utility>

#include "vanto/core/Cast.h"

namespace vanto {

CKeyTrigger::CKeyTrigger(const String& id, const String& combinationsText, IBase* holder,
                         bool holderOwned, KeyTriggerMethod method, void* object)
    : m_id(id), m_combinations(CArray::create(10)) {
    if (!combinationsText.isEmpty()) {
        for (StringPosition cursor; !cursor.isEnd();) {
            const String piece(combinationsText->nextToken(cursor, u","));
            m_combinations->add(newObject<CKeyCombination>(piece).get());
        }
    }
    if (holder || method) {
        KeyTriggerCallback& entry = pushCallback();
        entry.holder = PFrail<IBase>(holder, holderOwned);
        entry.method = std::move(method);
        entry.object = object;
    }
}

CKeyTrigger::~CKeyTrigger() {
    freeCallbacks();
}

String CKeyTrigger::getId() const {
    return m_id;
}

void CKeyTrigger::setEnabled(bool enabled) {
    m_enabled = enabled;
}

bool CKeyTrigger::isEnabled() const {
    return m_enabled;
}

std::int32_t CKeyTrigger::getCombinationCount() const {
    return m_combinations->getCount();
}

P<IKeyCombination> CKeyTrigger::getCombination(std::int32_t index) const {
    return P<IKeyCombination>(interfaceCast<IKeyCombination>(m_combinations->get(index)));
}

std::int64_t CKeyTrigger::getTimeout() const {
    return m_timeout;
}

const KeyTriggerCallback* CKeyTrigger::getCallbacks() const {
    return m_callbacks.get();
}

KeyTriggerCallback& CKeyTrigger::pushCallback() {
    auto entry = std::make_unique<KeyTriggerCallback>();
    entry->next = std::move(m_callbacks);
    m_callbacks = std::move(entry);
    return *m_callbacks;
}

void CKeyTrigger::freeCallbacks() {
    // One entry at a time, so that a long list does not free itself recursively.
    std::unique_ptr<KeyTriggerCallback> entry = std::move(m_callbacks);
    while (entry) {
        entry = std::move(entry->next);
    }
}

void fireKeyTrigger(IKeyTrigger& trigger) {
    for (const KeyTriggerCallback* entry = trigger.getCallbacks(); entry;
         entry = entry->next.get()) {
        if (entry->method) {
            entry->method(entry->object, trigger);
        }
    }
}

}  // namespace vanto
