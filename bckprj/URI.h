#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "bckprj/Base.h"

namespace bckprj {

// A URI value of the backup project library: its text is UTF-8 bytes as given (no escaping).
class IURI : public virtual IBase {
public:
    // Whether this URI lies within the other one: equal to it when the other does not end
    // with "/" (and is not empty), else beginning with it. Byte-wise, case-sensitive.
    virtual bool isWithin(const IURI& other) const = 0;
    virtual std::string toString() const = 0;
};

// One node of the process-wide tree of interned URI segments. A URI is the node of its last
// segment and holds its parent, so equal texts are one node and a folder's entries share the
// folder's nodes. Nodes are created by createUri and appendToUri only. Thread-safe: a node's
// children are guarded by the node's lock, and a node leaves its parent's children under that
// lock in the same step in which its count reaches zero, so a lookup never finds a dying node.
// The root (the empty text) lives until the process ends.
class CURI final : public CBase, public IURI {
public:
    bool isWithin(const IURI& other) const override;
    std::string toString() const override;
    void release() const noexcept override;

    // The node's own segment.
    const std::string& segment() const noexcept { return m_segment; }
    const CURI* parent() const noexcept { return m_parent.get(); }
    // The number of living children.
    std::size_t childCount() const;

    // The interned child with the segment, made when missing (new reference).
    vanto::P<CURI> child(std::string_view segment);

    static vanto::P<CURI> root();

private:
    CURI(CURI* parent, std::string_view segment);
    ~CURI() override;
    void destroy() noexcept override;
    void appendText(std::string& text) const;
    std::vector<CURI*>::iterator findChild(std::string_view segment);

    vanto::P<CURI> m_parent;
    std::string m_segment;
    std::vector<CURI*> m_children;  // sorted by segment; the children hold no reference
    mutable std::mutex m_childrenLock;
    mutable bool m_dying = false;  // set under the parent's lock when the count reached zero
};

// The interned URI of a text. The text is cut after each of "\", "/", ":", "@" and "#"; the
// empty text gives the root.
vanto::P<IURI> createUri(std::string_view text);
// The interned URI of the URI's text followed by the suffix.
vanto::P<IURI> appendToUri(const IURI& uri, std::string_view suffix);

}  // namespace bckprj
