#include "bckprj/URI.h"

#include <algorithm>

namespace bckprj {

namespace {

constexpr std::string_view kDelimiters = "\\/:@#";

// Walks the segments of the text below the node and returns the node of the last one.
vanto::P<CURI> internBelow(vanto::P<CURI> node, std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find_first_of(kDelimiters);
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        node = node->child(text.substr(0, length));
        text.remove_prefix(length);
    }
    return node;
}

}  // namespace

CURI::CURI(CURI* parent, std::string_view segment) : m_parent(parent), m_segment(segment) {}

CURI::~CURI() = default;

vanto::P<CURI> CURI::root() {
    // Made once, safely when two threads ask at once, and never released.
    static CURI* const s_root = new CURI(nullptr, {});
    return vanto::P<CURI>(s_root);
}

std::vector<CURI*>::iterator CURI::findChild(std::string_view segment) {
    return std::lower_bound(
        m_children.begin(), m_children.end(), segment,
        [](const CURI* child, std::string_view text) { return child->m_segment < text; });
}

vanto::P<CURI> CURI::child(std::string_view segment) {
    const std::lock_guard lock(m_childrenLock);
    const auto position = findChild(segment);
    if (position != m_children.end() && (*position)->m_segment == segment) {
        // Alive: a node leaves this list under this lock when its count reaches zero.
        return vanto::P<CURI>(*position);
    }
    CURI* const node = new CURI(this, segment);
    m_children.insert(position, node);
    return vanto::P<CURI>(node, vanto::adopt);
}

std::size_t CURI::childCount() const {
    const std::lock_guard lock(m_childrenLock);
    return m_children.size();
}

void CURI::release() const noexcept {
    CURI* const parent = m_parent.get();
    if (!parent) {
        vanto::CReferencableBase::release();
        return;
    }
    bool dying = false;
    {
        const std::lock_guard lock(parent->m_childrenLock);
        vanto::CReferencableBase::release();
        dying = m_dying;
    }
    if (dying) {
        delete this;
    }
}

void CURI::destroy() noexcept {
    // Called by the release that reached zero, under the parent's lock: leave the list now;
    // the node is deleted once the lock is given back.
    auto& siblings = m_parent->m_children;
    const auto position = std::find(m_parent->findChild(m_segment), siblings.end(), this);
    if (position != siblings.end()) {
        siblings.erase(position);
    }
    m_dying = true;
}

void CURI::appendText(std::string& text) const {
    if (m_parent) {
        m_parent->appendText(text);
    }
    text += m_segment;
}

std::string CURI::toString() const {
    std::string text;
    appendText(text);
    return text;
}

bool CURI::isWithin(const IURI& other) const {
    if (&other == this) {
        return true;
    }
    if (const auto* const node = dynamic_cast<const CURI*>(&other)) {
        // Equal texts are one node, and a text ending with "/" ends a segment: a URI lies
        // within such a one exactly when that node is among its own and its parents. The
        // root is the empty text, within which everything lies.
        if (node->m_parent && !node->m_segment.ends_with('/')) {
            return false;
        }
        for (const CURI* step = this; step; step = step->m_parent.get()) {
            if (step == node) {
                return true;
            }
        }
        return false;
    }
    const std::string base = other.toString();
    const std::string text = toString();
    if (!base.empty() && base.back() != '/') {
        return text == base;
    }
    return text.starts_with(base);
}

vanto::P<IURI> createUri(std::string_view text) {
    return internBelow(CURI::root(), text);
}

vanto::P<IURI> appendToUri(const IURI& uri, std::string_view suffix) {
    const auto* node = dynamic_cast<const CURI*>(&uri);
    if (!node) {
        return createUri(uri.toString() + std::string(suffix));
    }
    // A last segment without its delimiter continues into the suffix: start at its parent.
    const std::string& last = node->segment();
    if (!last.empty() && kDelimiters.find(last.back()) == std::string_view::npos) {
        return internBelow(vanto::P<CURI>(const_cast<CURI*>(node->parent())),
                           last + std::string(suffix));
    }
    return internBelow(vanto::P<CURI>(const_cast<CURI*>(node)), suffix);
}

}  // namespace bckprj
