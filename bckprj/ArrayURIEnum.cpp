/*
 * Runs through several enumerations as one: next() drains the current element, then moves to the
 * following one, skipping those that yield nothing.
 */
#include "bckprj/ArrayURIEnum.h"

namespace bckprj {

bool CArrayURIEnum::next() {
    while (!m_current || !m_current->next()) {
        m_current = nullptr;
        // At the end the index stays on the last element, so further calls keep returning false
        // until reset().
        if (m_index + 1 >= static_cast<std::int64_t>(m_elements.size())) {
            return false;
        }
        ++m_index;
        m_current = m_elements[static_cast<std::size_t>(m_index)];
    }
    return true;
}

void CArrayURIEnum::reset() {
    m_current = nullptr;
    m_index = -1;
}

vanto::P<IURI> CArrayURIEnum::getCurrentUri() const {
    return m_current ? m_current->getCurrentUri() : nullptr;
}

vanto::P<IURIEnum> CArrayURIEnum::clone() const {
    std::vector<vanto::P<IURIEnum>> copies;
    copies.reserve(m_elements.size());
    for (const vanto::P<IURIEnum>& element : m_elements) {
        copies.push_back(element->clone());
    }
    return makeObject<CArrayURIEnum>(std::move(copies));
}

}  // namespace bckprj
