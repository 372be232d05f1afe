#pragma once
// The backup's rule list: the user's include and exclude rules in front, the built-in
// exclusions behind them. Builds the built-in rules as rule XML of the project format, finds
// the kind of a rule, tests for simple rules and drops those a newly inserted one makes
// redundant, describes the built-in rules for the exclusion rules dialog and makes the rules
// that exclude file extensions. One thread at a time, as the rule list itself.

#include <functional>
#include <string>
#include <vector>

#include "bckprj/IncExcListGenerator.h"
#include "kelvad/backup/BuiltInFolders.h"

// The text of one "rule" element of the project format that excludes: each attribute on a
// line of its own, every value escaped for XML; a pattern child only for a non-empty
// expression.
std::string exclusionRuleXml(int kind, bool regularExpression, const std::string& baseUri,
                             const std::string& expression, bool matchFinalUris);

// The regular expression of a folder below a user's home folder, for every user: the relative
// path with the expression's special characters escaped, below any one folder of the home
// folders' parent.
std::string perUserFolderExpression(const std::string& relativePath, bool recursive);

class CBackupRules {
public:
    // The type name of a file name ("*.png"); empty when the desktop knows none.
    using TypeNameSource = std::function<std::string(const std::string& fileName)>;

    // Holds the list with a reference; the folders say what the built-in rules exclude.
    CBackupRules(vanto::P<bckprj::IIncExcListGenerator> list, SBuiltInFolders folders);

    // The type names come from the shared MIME database unless given here.
    void SetTypeNameSource(TypeNameSource source) { m_typeNames = std::move(source); }

    vanto::P<bckprj::IIncExcListGenerator> GetRuleList() const { return m_list; }
    // The index of the first rule of a non-zero kind (the rule count when none): user rules
    // go in there, in front of the built-in exclusions.
    int GetUserRuleInsertIndex() const;
    static int GetRuleKind(const bckprj::IIncExcListRule& rule);

    // At most one pattern, which then is the wildcard "*.*"; no size, date or attribute
    // condition; a user rule.
    static bool IsSimpleRule(const bckprj::IIncExcListRule& rule);
    // After a rule was inserted at the index: earlier simple rules within the new one's folder
    // go, and the new rule goes when an earlier one already says the same for its folder.
    static void RemoveRedundantRules(bckprj::IIncExcListGenerator& list, int index);

    // The text that explains a built-in rule; empty for user rules and undescribed kinds.
    std::string DescribeRule(const bckprj::IIncExcListRule& rule) const;

    // A new extension-list rule without patterns; not inserted.
    vanto::P<bckprj::IIncExcListRule> CreateExtensionListRule() const;
    // The extension-list rule for the extensions (each with its dot), or null when no
    // extension is left after empty ones and lone dots are dropped: a rule without patterns
    // would exclude every file.
    vanto::P<bckprj::IIncExcListRule> MakeExtensionListRule(
        const std::vector<std::string>& extensions) const;
    // The rule's patterns replaced by those of the extensions; false, leaving the rule as it
    // was, when no extension is left (the caller removes the rule instead).
    static bool SetExtensionListPatterns(bckprj::IIncExcListRule& rule,
                                         const std::vector<std::string>& extensions);

    // Every rule of a non-zero kind removed (extension lists too), then the built-in ones
    // added again.
    void RebuildBuiltInExclusions();
    void AddBuiltInExclusions();
    // Appends the parsed rule; raises bckprj::CInvalidString when its text does not parse.
    void AddExclusionRule(int kind, bool regularExpression, const std::string& baseUri,
                          const std::string& expression, bool matchFinalUris);
    void AddFolderExclusionRule(int kind, const std::string& path, bool recursive, bool perUser,
                                bool matchFinalUris);
    // The rules of every folder of the kind in the folder table; links are resolved before
    // comparing, so a link into an excluded folder is excluded as well.
    void AddSpecialFolderExclusionRule(int kind, bool recursive, bool perUser);

private:
    std::string folderOfKind(int kind) const;

    vanto::P<bckprj::IIncExcListGenerator> m_list;
    SBuiltInFolders m_folders;
    TypeNameSource m_typeNames;
};
