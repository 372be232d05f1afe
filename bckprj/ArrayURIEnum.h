#pragma once

#include <vector>

#include "bckprj/Generator.h"

namespace bckprj {

// The enumerations of a list one after the other. One thread at a time.
class CArrayURIEnum final : public CBase, public IURIEnum {
public:
    explicit CArrayURIEnum(std::vector<vanto::P<IURIEnum>> elements)
        : m_elements(std::move(elements)) {}

    bool next() override;
    // Goes back to the first element; the elements themselves are not reset.
    void reset() override;
    vanto::P<IURI> getCurrentUri() const override;
    // A new array over clones of every element.
    vanto::P<IURIEnum> clone() const override;

private:
    const std::vector<vanto::P<IURIEnum>> m_elements;
    std::int64_t m_index = -1;
    vanto::P<IURIEnum> m_current;
};

}  // namespace bckprj
