#pragma once

#include <string>
#include <vector>

#include "bckprj/FilesystemObject.h"
#include "bckprj/Generator.h"
#include "bckprj/IncExcListRule.h"

namespace bckprj {

// An ordered list of include and exclude rules.
class IIncExcListGenerator : public IGenerator {
public:
    // A new rule with the defaults; it is not inserted.
    virtual vanto::P<IIncExcListRule> createRule() const = 0;
    virtual vanto::P<IIncExcListRule> getRule(std::int32_t index) const = 0;
    virtual std::int32_t getRuleCount() const = 0;
    // Index -1 appends; returns the index used.
    virtual std::int32_t insertRule(IIncExcListRule& rule, std::int32_t index) = 0;
    virtual void removeRule(std::int32_t index) = 0;
    virtual void clearRules() = 0;
    virtual bool hasIncludingRule() const = 0;
    virtual void setListener(IIncExcListRuleApplicationListener* listener) = 0;
    virtual vanto::P<IIncExcListRuleApplicationListener> getListener() const = 0;
    // With directional evaluation the walk evaluates an including rule only while an entry is
    // not taken and an excluding one only while it is; without, the last evaluated rule wins.
    virtual void setDirectionalEvaluation(bool directional) = 0;
    virtual bool getDirectionalEvaluation() const = 0;
    // The rule state of one object (RuleState); the listener, or else the list's own,
    // observes each rule.
    virtual int applyRules(const IFilesystemObject& object,
                           IIncExcListRuleApplicationListener* listener) const = 0;
};

// The rule list. Rules are held with references; a clone shares the rule objects, an
// enumeration works on clones of them made when it is created. Not locked: one thread at a
// time. applyRules raises what the rules' filters raise.
class CIncExcListGenerator final : public CBase, public IIncExcListGenerator {
public:
    int getType() const override { return kIncExcListGenerator; }
    vanto::P<IURIEnum> createUriEnum(IURIEnumControl* control,
                                     vanto::ISignal* abort) const override;
    vanto::P<IGenerator> clone() const override;
    std::string getId() const override { return m_id; }
    void setId(const std::string& id) override { m_id = id; }

    vanto::P<IIncExcListRule> createRule() const override;
    vanto::P<IIncExcListRule> getRule(std::int32_t index) const override;
    std::int32_t getRuleCount() const override;
    std::int32_t insertRule(IIncExcListRule& rule, std::int32_t index) override;
    void removeRule(std::int32_t index) override;
    void clearRules() override { m_rules.clear(); }
    bool hasIncludingRule() const override;
    void setListener(IIncExcListRuleApplicationListener* listener) override {
        m_listener = listener;
    }
    vanto::P<IIncExcListRuleApplicationListener> getListener() const override { return m_listener; }
    void setDirectionalEvaluation(bool directional) override { m_directional = directional; }
    bool getDirectionalEvaluation() const override { return m_directional; }
    int applyRules(const IFilesystemObject& object,
                   IIncExcListRuleApplicationListener* listener) const override;

private:
    std::string m_id;
    std::vector<vanto::P<IIncExcListRule>> m_rules;
    vanto::P<IIncExcListRuleApplicationListener> m_listener;
    bool m_directional = true;
};

}  // namespace bckprj
