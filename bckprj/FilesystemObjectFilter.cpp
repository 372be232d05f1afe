#include "bckprj/FilesystemObjectFilter.h"

#include <cassert>

#include "bckprj/CompiledPattern.h"
#include "bckprj/Paths.h"

namespace bckprj {

namespace {

bool maskHolds(std::int32_t mask, bool attribute) {
    return mask == CFilesystemObjectFilter::kAnyValue || (mask == 0) == !attribute;
}

}  // namespace

CFilesystemObjectFilter::CFilesystemObjectFilter() = default;
CFilesystemObjectFilter::~CFilesystemObjectFilter() = default;

vanto::P<IFilesystemObjectFilter> CFilesystemObjectFilter::clone() const {
    auto copy = makeObject<CFilesystemObjectFilter>();
    copy->m_matchFinalUris = m_matchFinalUris;
    copy->m_including = m_including;
    copy->m_baseUri = m_baseUri;
    copy->m_patterns = m_patterns;
    copy->m_size = m_size;
    copy->m_created = m_created;
    copy->m_modified = m_modified;
    copy->m_accessed = m_accessed;
    copy->m_masks = m_masks;
    return copy;
}

std::int32_t CFilesystemObjectFilter::insertPattern(const std::string& expression,
                                                    std::int32_t type, std::int32_t index) {
    const auto count = static_cast<std::int32_t>(m_patterns.size());
    assert(index >= -1 && index <= count);
    const std::int32_t position = index < 0 || index > count ? count : index;
    m_patterns.insert(m_patterns.begin() + position, PatternRecord{expression, type});
    m_compiled.reset();
    return position;
}

void CFilesystemObjectFilter::removePattern(std::int32_t index) {
    m_patterns.erase(m_patterns.begin() + index);
    m_compiled.reset();
}

void CFilesystemObjectFilter::clearPatterns() {
    m_patterns.clear();
    m_compiled.reset();
}

std::int32_t CFilesystemObjectFilter::getPatternCount() const {
    return static_cast<std::int32_t>(m_patterns.size());
}

std::string CFilesystemObjectFilter::getPatternExpression(std::int32_t index) const {
    return m_patterns.at(static_cast<std::size_t>(index)).expression;
}

std::int32_t CFilesystemObjectFilter::getPatternType(std::int32_t index) const {
    return m_patterns.at(static_cast<std::size_t>(index)).type;
}

CCompiledPattern& CFilesystemObjectFilter::compiledPattern() {
    if (!m_compiled) {
        m_compiled = std::make_unique<CCompiledPattern>(combinePatterns(m_patterns));
    }
    return *m_compiled;
}

bool CFilesystemObjectFilter::matches(const IFilesystemObject& object,
                                      const std::string& relative) {
    return compiledPattern().matches(relative) && m_size.holds(object.getSize()) &&
           m_created.holds(object.getCreationTime()) &&
           m_modified.holds(object.getModificationTime()) &&
           m_accessed.holds(object.getAccessTime()) &&
           maskHolds(m_masks.folder, object.isFolder()) &&
           maskHolds(m_masks.archived, object.isArchive()) &&
           maskHolds(m_masks.system, object.isSystem()) &&
           maskHolds(m_masks.hidden, object.isHidden()) &&
           maskHolds(m_masks.compressed, object.isCompressed()) &&
           maskHolds(m_masks.readOnly, object.isReadOnly());
}

bool CFilesystemObjectFilter::accepts(const IFilesystemObject& object) {
    vanto::P<IURI> uri = object.getUri();
    if (m_matchFinalUris) {
        uri = finalUri(*uri);
    }
    const std::string text = uri->toString();
    const std::string base = m_baseUri ? m_baseUri->toString() : std::string();
    if (!text.starts_with(base)) {
        return !m_including;
    }
    if (!base.empty() && !base.ends_with('/') && text.size() > base.size()) {
        return !m_including;
    }
    return matches(object, text.substr(base.size())) == m_including;
}

vanto::P<IFilesystemObjectFilter> createFilesystemObjectFilter() {
    return makeObject<CFilesystemObjectFilter>();
}

}  // namespace bckprj
