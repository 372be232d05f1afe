#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace freedb {

// One match of a query: the database's category, the disc identity and the title text (as a
// rule "artist / title"). The texts are set only when they are not empty.
class CFreeDBDiscDesc : public vanto::CObject {
public:
    CFreeDBDiscDesc() = default;
    CFreeDBDiscDesc(const vanto::String& category, std::uint32_t identity,
                    const vanto::String& title);

    void setCategory(const vanto::String& category);
    void setTitle(const vanto::String& title);
    void setIdentity(std::uint32_t identity) { m_identity = identity; }

    const vanto::String& getCategory() const { return m_category; }
    std::uint32_t getIdentity() const { return m_identity; }
    const vanto::String& getTitle() const { return m_title; }

private:
    vanto::String m_category;
    std::uint32_t m_identity = 0;
    vanto::String m_title;
};

}  // namespace freedb
