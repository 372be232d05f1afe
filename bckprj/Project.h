#pragma once

#include <string>
#include <vector>

#include "bckprj/Generator.h"

namespace bckprj {

// A backup project: an identified, named list of generators (in practice one include/exclude
// list).
class IProject : public IGenerator {
public:
    virtual void setName(const std::string& name) = 0;
    virtual std::string getName() const = 0;
    virtual std::int32_t getGeneratorCount() const = 0;
    virtual vanto::P<IGenerator> getGenerator(std::int32_t index) const = 0;
    // Index -1 appends; returns the index used.
    virtual std::int32_t insertGenerator(IGenerator& generator, std::int32_t index) = 0;
    virtual void removeGenerator(std::int32_t index) = 0;
    virtual void clearGenerators() = 0;
};

// The project. Generators are held with references; a clone holds clones of them. Its
// enumeration joins those of its generators in order. Not locked: one thread at a time.
class CProject final : public CBase, public IProject {
public:
    int getType() const override { return kProjectGenerator; }
    vanto::P<IURIEnum> createUriEnum(IURIEnumControl* control,
                                     vanto::ISignal* abort) const override;
    vanto::P<IGenerator> clone() const override;
    std::string getId() const override { return m_id; }
    void setId(const std::string& id) override { m_id = id; }

    void setName(const std::string& name) override { m_name = name; }
    std::string getName() const override { return m_name; }
    std::int32_t getGeneratorCount() const override;
    vanto::P<IGenerator> getGenerator(std::int32_t index) const override;
    std::int32_t insertGenerator(IGenerator& generator, std::int32_t index) override;
    void removeGenerator(std::int32_t index) override;
    void clearGenerators() override { m_generators.clear(); }

private:
    std::string m_id;
    std::string m_name;
    std::vector<vanto::P<IGenerator>> m_generators;
};

}  // namespace bckprj
