/*
 * Keeps the ordered generator list of a project and builds its enumeration by asking each
 * generator for a walk and handing these, in list order, to one joining enumeration.
 */
#include "bckprj/Project.h"

#include <cassert>

#include "bckprj/ArrayURIEnum.h"

namespace bckprj {

vanto::P<IURIEnum> CProject::createUriEnum(IURIEnumControl* control, vanto::ISignal* abort) const {
    std::vector<vanto::P<IURIEnum>> walks;
    walks.reserve(m_generators.size());
    for (const vanto::P<IGenerator>& generator : m_generators) {
        walks.push_back(generator->createUriEnum(control, abort));
    }
    return makeObject<CArrayURIEnum>(std::move(walks));
}

vanto::P<IGenerator> CProject::clone() const {
    auto copy = makeObject<CProject>();
    copy->m_id = m_id;
    copy->m_name = m_name;
    for (const vanto::P<IGenerator>& generator : m_generators) {
        copy->m_generators.push_back(generator->clone());
    }
    return copy;
}

std::int32_t CProject::getGeneratorCount() const {
    return static_cast<std::int32_t>(m_generators.size());
}

// Raises std::out_of_range for an index outside the list; a negative one becomes a huge size_t and
// fails the same check.
vanto::P<IGenerator> CProject::getGenerator(std::int32_t index) const {
    return m_generators.at(static_cast<std::size_t>(index));
}

std::int32_t CProject::insertGenerator(IGenerator& generator, std::int32_t index) {
    const auto count = static_cast<std::int32_t>(m_generators.size());
    assert(index >= -1 && index <= count);
    // With three generators, -1 gives position 3 (append), while 1 puts the new one second and
    // moves later ones up.
    const std::int32_t position = index < 0 || index > count ? count : index;
    m_generators.insert(m_generators.begin() + position, vanto::P<IGenerator>(&generator));
    return position;
}

// The index must lie between 0 and the count minus one.
void CProject::removeGenerator(std::int32_t index) {
    m_generators.erase(m_generators.begin() + index);
}

}  // namespace bckprj
