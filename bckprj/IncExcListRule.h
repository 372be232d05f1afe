#pragma once

#include <string>
#include <string_view>

#include "bckprj/FilesystemObjectFilter.h"

namespace bckprj {

// One rule of an include/exclude list: an id, whether the enumeration walks into sub-folders
// of the rule's base, and the filter that holds everything else.
class IIncExcListRule : public virtual IBase {
public:
    virtual std::string getId() const = 0;
    virtual void setId(const std::string& id) = 0;
    virtual vanto::P<IURI> getBaseUri() const = 0;
    virtual bool isIncluding() const = 0;
    virtual bool getMatchFinalUris() const = 0;
    virtual bool isIncludeRecursive() const = 0;
    virtual void setIncludeRecursive(bool recursive) = 0;
    virtual vanto::P<IFilesystemObjectFilter> getFilter() const = 0;
    // Null installs a new filter with the defaults.
    virtual void setFilter(IFilesystemObjectFilter* filter) = 0;
    // A copy with the same id and flag and a clone of the filter.
    virtual vanto::P<IIncExcListRule> clone() const = 0;
};

// The rule; a new one has an empty id, walks recursively and has a default filter. Not
// locked: one thread at a time.
class CIncExcListRule final : public CBase, public IIncExcListRule {
public:
    CIncExcListRule();

    std::string getId() const override { return m_id; }
    void setId(const std::string& id) override { m_id = id; }
    vanto::P<IURI> getBaseUri() const override { return m_filter->getBaseUri(); }
    bool isIncluding() const override { return m_filter->isIncluding(); }
    bool getMatchFinalUris() const override { return m_filter->getMatchFinalUris(); }
    bool isIncludeRecursive() const override { return m_includeRecursive; }
    void setIncludeRecursive(bool recursive) override { m_includeRecursive = recursive; }
    vanto::P<IFilesystemObjectFilter> getFilter() const override { return m_filter; }
    void setFilter(IFilesystemObjectFilter* filter) override;
    vanto::P<IIncExcListRule> clone() const override;

private:
    std::string m_id;
    bool m_includeRecursive = true;
    vanto::P<IFilesystemObjectFilter> m_filter;
};

// The project format's built-in exclusions (of the system's temporary and program folders and
// the like) carry ids that begin with this text, compared ignoring case.
inline constexpr std::string_view kBuiltInExclusionIdPrefix = "tarnwellsuite.finalexc.";

// Whether the rule is one of the built-in exclusions: an excluding rule with such an id.
bool isBuiltInExclusion(const IIncExcListRule& rule);

// Whether the built-in exclusion excludes the chosen source because of where it lies: the rule
// refuses the folder that holds the source. Such a rule yields to the user's choice and is not
// applied within that source, while one whose excluded folder is the source itself or lies
// inside it still is. A folder that cannot be read counts as not excluded.
bool excludesWhereSourceLies(const IIncExcListRule& exclusion, const IURI& source);

}  // namespace bckprj
