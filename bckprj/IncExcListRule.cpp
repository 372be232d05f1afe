/*
 * Implements the rule and the two tests that find built-in exclusions which give way to a chosen
 * source. The rule takes its kind, base and link matching from its filter without a null check, so
 * a filter must be present at all times; the constructor and setFilter see to that.
 */
#include "bckprj/IncExcListRule.h"

#include <algorithm>
#include <cctype>

#include "bckprj/FilesystemCursor.h"
#include "bckprj/Paths.h"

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

bool isBuiltInExclusion(const IIncExcListRule& rule) {
    if (rule.isIncluding()) {
        return false;
    }
    const std::string id = rule.getId();
    // The length test must come first, because this form of std::equal would read past the end of
    // a shorter id.
    return id.size() >= kBuiltInExclusionIdPrefix.size() &&
           std::equal(kBuiltInExclusionIdPrefix.begin(), kBuiltInExclusionIdPrefix.end(),
                      id.begin(), [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

bool excludesWhereSourceLies(const IIncExcListRule& exclusion, const IURI& source) {
    const vanto::P<IFilesystemObjectFilter> filter = exclusion.getFilter();
    try {
        std::string path = pathFromUri(source);
        // "/data/docs/" loses its last slash, so the slash found next is the one before "docs" and
        // the holder becomes "/data". The root has no holder and answers false.
        while (path.size() > 1 && path.back() == '/') {
            path.pop_back();
        }
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos || path.size() <= 1) {
            return false;
        }
        // The holding folder's own object, not its listing.
        const std::string holder = slash == 0 ? std::string("/") : path.substr(0, slash);
        const vanto::P<ICursor> cursor = createFilesystemCursor(*uriFromPath(holder));
        return cursor->next() && !filter->accepts(*cursor);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace bckprj
