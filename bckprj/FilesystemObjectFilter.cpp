/*
 * Decides whether one rule lets an object through. accepts checks the base URI, then matches the
 * text below it against the combined patterns, and the object's facts against ranges and masks.
 * The compiled expression is shared state: changes to the pattern list discard it, and the next
 * match builds it again. CObjectTexts keeps the URIs and texts of one object, so that several
 * filters can use them.
 */
#include "bckprj/FilesystemObjectFilter.h"

#include <cassert>

#include "bckprj/CompiledPattern.h"

namespace bckprj {

namespace {

bool maskHolds(std::int32_t mask, bool attribute) {
    // With mask 0 and a clear attribute both sides are true and the mask holds; with mask 1 and a
    // clear attribute false meets true and it fails.
    return mask == CFilesystemObjectFilter::kAnyValue || (mask == 0) == !attribute;
}

}  // namespace

CFilesystemObjectFilter::CFilesystemObjectFilter() = default;
// Defined here, where CCompiledPattern is complete, because the unique_ptr member needs the full
// type to delete it.
CFilesystemObjectFilter::~CFilesystemObjectFilter() = default;

// The compiled expression is not copied; the clone builds its own on first use. A new setting must
// be added here too.
vanto::P<IFilesystemObjectFilter> CFilesystemObjectFilter::clone() const {
    auto copy = makeObject<CFilesystemObjectFilter>();
    copy->m_matchFinalUris = m_matchFinalUris;
    copy->m_including = m_including;
    copy->m_baseUri = m_baseUri;
    copy->m_baseLength = m_baseLength;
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

void CFilesystemObjectFilter::setBaseUri(const IURI* uri) {
    m_baseUri = const_cast<IURI*>(uri);
    m_baseLength = m_baseUri ? m_baseUri->toString().size() : 0;
}

bool CFilesystemObjectFilter::matches(const IFilesystemObject& object, std::string_view relative,
                                      bool validUtf8) {
    // The patterns come first, so an invalid one raises even if size or times would already rule
    // the object out.
    return compiledPattern().matches(relative, validUtf8) && m_size.holds(object.getSize()) &&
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
    CObjectTexts texts(object);
    return accepts(texts);
}

bool CFilesystemObjectFilter::accepts(CObjectTexts& texts) {
    if (m_baseUri && !texts.uri(m_matchFinalUris)->isWithin(*m_baseUri)) {
        // Outside its base a rule has no hits: an including one rejects the object, an excluding
        // one lets it through.
        return !m_including;
    }
    const std::string& text = texts.text(m_matchFinalUris);
    // Patterns see only the text after the base. For an excluding rule a hit gives true == false,
    // so the object is rejected.
    return matches(texts.object(), std::string_view(text).substr(m_baseLength),
                   texts.isAsciiText(m_matchFinalUris)) == m_including;
}

const vanto::P<IURI>& CObjectTexts::uri(bool final) {
    SForm& form = m_forms[final ? 1 : 0];
    if (!form.uri) {
        // The URI is kept from the first call on, so a cursor must not move to another entry while
        // its CObjectTexts is in use.
        form.uri = final ? m_object.getFinalUri() : m_object.getUri();
    }
    return form.uri;
}

const std::string& CObjectTexts::text(bool final) {
    SForm& form = m_forms[final ? 1 : 0];
    if (!form.hasText) {
        form.text = uri(final)->toString();
        form.ascii = isAscii(form.text);
        form.hasText = true;
    }
    return form.text;
}

bool CObjectTexts::isAsciiText(bool final) {
    // text() also sets the ascii flag, so it has to run first.
    text(final);
    return m_forms[final ? 1 : 0].ascii;
}

vanto::P<IFilesystemObjectFilter> createFilesystemObjectFilter() {
    return makeObject<CFilesystemObjectFilter>();
}

}  // namespace bckprj
