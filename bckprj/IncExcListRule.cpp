#include "bckprj/IncExcListRule.h"

namespace bckprj {

CIncExcListRule::CIncExcListRule() : m_filter(createFilesystemObjectFilter()) {}

void CIncExcListRule::setFilter(IFilesystemObjectFilter* filter) {
    m_filter = filter ? vanto::P<IFilesystemObjectFilter>(filter) : createFilesystemObjectFilter();
}

vanto::P<IIncExcListRule> CIncExcListRule::clone() const {
    auto copy = makeObject<CIncExcListRule>();
    copy->m_id = m_id;
    copy->m_includeRecursive = m_includeRecursive;
    copy->m_filter = m_filter->clone();
    return copy;
}

}  // namespace bckprj
