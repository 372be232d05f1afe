/*
 * Turns small tables of files and folders into exclusion rules and appends them to a rule list
 * whose front belongs to the user's rules. A folder first becomes a base URI, plus a regular
 * expression when it lies below the profile; then file and folder rules share one path: XML is
 * composed, parsed and inserted at the end. The kind is carried by the rule's id, and the rebuild,
 * the insert position, the redundancy check and the descriptions read it back from there. Adding
 * does not look for rules already present, so a refresh has to go through the rebuild, which
 * removes first.
 */
#include "kelvad/backup/BackupRules.h"

#include <algorithm>
#include <cctype>

#include "bckprj/Paths.h"
#include "bckprj/PatternExpression.h"
#include "bckprj/ProjectXml.h"
#include "kelvad/backup/RuleKinds.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/win32/MimeDatabase.h"

namespace {

// Folder rules compare the real paths of the objects: a link into an excluded folder is
// excluded too.
constexpr bool kMatchFinalUris = true;

// Holds no pattern child, so SetExtensionListPatterns has to fill the parsed rule before it is
// inserted.
constexpr const char* kExtensionListRuleXml =
    "<rule id=\"tarnwellsuite.finalexc.extensionlist\"\n"
    "includerecursive=\"true\"\n"
    "including=\"false\"\n"
    "baseuri=\"file:/\"\n"
    "/>";

// The flag decides how the expression is read, as a regular expression or as a wildcard; both
// tables are used with the base "file:/".
struct SFileRule {
    int kind;
    bool regularExpression;
    const char* expression;
};

// The file rules in front of the folder rules, then those behind them.
constexpr SFileRule kLeadingFileRules[] = {
    {2, false, "/hibernate.sys"},
    {3, false, "/pagefile.sys"},
    {24, true, "quilmont-vorx-log.txt"},
    {4, true, "^[^/]*/[^/]*/System Volume Information/.*"},
};
constexpr SFileRule kTrailingFileRules[] = {
    {16, false, "/boot.ini"},     {17, false, "/autoexec.bat"}, {25, false, "/hiberfil.sys"},
    {18, false, "/config.sys"},   {19, false, "/io.sys"},       {20, false, "/ntldr"},
    {21, false, "/ntdetect.com"}, {22, false, "/command.com"},  {23, false, "/msdos.sys"},
};

// Carries no path: the kind is looked up in m_folders when the rules are added. A kind without a
// folder there yields no rule, a kind with two folders yields two.
struct SSpecialFolderRule {
    int kind;
    bool recursive;
    // A request rather than a promise: a folder that does not lie below the profile gets a plain
    // folder rule even when this is set.
    bool perUser;
};

// The order of the entries becomes the order of their rules in the list.
constexpr SSpecialFolderRule kSpecialFolderRules[] = {
    {6, true, false}, {7, true, false},  {8, true, true},  {9, true, false}, {10, true, true},
    {11, true, true}, {12, false, true}, {13, true, true}, {14, true, true}, {15, true, true},
};

// A translation has to keep placeholders such as %FOLDERPATH%: the callers fill them in afterwards
// with replaced, which returns a text without the placeholder unchanged.
std::string localized(const char* key, const char* english) {
    return vanto::lookupText(vanto::String::fromUTF8(key), vanto::String::fromUTF8(english))
        .toStdString();
}

// The search resumes behind the inserted value, so a path that itself contains the placeholder is
// not expanded again and the loop ends. The placeholder must not be empty, since an empty text is
// found at any position.
std::string replaced(std::string text, const std::string& placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

// A rule without a base URI gives an empty text. In liesIn that matches another empty text and no
// folder, so such a rule is not taken for part of a folder's contents.
std::string baseText(const bckprj::IIncExcListRule& rule) {
    const vanto::P<bckprj::IURI> base = rule.getBaseUri();
    return base ? base->toString() : std::string();
}

// X lies in Y: the same text, or Y is a folder ("/" at its end) that X begins with.
bool liesIn(const std::string& x, const std::string& y) {
    // The test for the closing "/" keeps neighbours apart: "file:/a/bc" begins with "file:/a/b"
    // but does not lie in it, whereas both lie in "file:/a/".
    return x == y || (!y.empty() && y.back() == '/' && x.starts_with(y));
}

// The path a user reads for a file URI: without the trailing "/" of a folder.
std::string displayPath(const std::string& uriText) {
    std::string path = bckprj::pathFromUriText(uriText);
    // Stops at one character, so that the root folder still reads "/".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Works byte by byte, so a letter of several UTF-8 bytes is not converted as a letter. The lambda
// takes unsigned char because std::tolower is undefined for negative values, which bytes above 127
// would be where char is signed.
std::string lowered(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool equalNoCase(const std::string& a, const std::string& b) {
    return lowered(a) == lowered(b);
}

// Looks at the text from the last dot on: "*.PNG" is looked up as ".png" and "*.tar.gz" as ".gz".
// A name without a dot, or with the dot at its end, has no type name.
std::string mimeTypeName(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot + 1 == fileName.size()) {
        return {};
    }
    const auto& database = vanto::win32::CMimeDatabase::shared();
    const std::string type = database.typeOfExtension(lowered(fileName.substr(dot)));
    return type.empty() ? std::string() : database.getComment(type);
}

// The file URI of a folder path that ends with one "/", ending with one "/" itself.
std::string folderUri(const std::string& folder) {
    std::string text = bckprj::uriFromPath(folder)->toString();
    // Without the closing "/" liesIn would not take this base for a folder.
    if (text.back() != '/') {
        text += '/';
    }
    return text;
}

// The extensions that make patterns: a lone dot or an empty text would match every file.
std::vector<std::string> usableExtensions(const std::vector<std::string>& extensions) {
    // Order and duplicates are kept: {".png", "", ".", ".png"} becomes {".png", ".png"}.
    std::vector<std::string> usable;
    for (const std::string& extension : extensions) {
        if (!extension.empty() && extension != ".") {
            usable.push_back(extension);
        }
    }
    return usable;
}

}  // namespace

// With an empty expression the element closes at once and the rule rests on its base URI alone,
// which is how plain folder rules are made.
std::string exclusionRuleXml(int kind, bool regularExpression, const std::string& baseUri,
                             const std::string& expression, bool matchFinalUris) {
    using bckprj::escapeAttributeValue;
    // The id is the one place where the kind is stored; GetRuleKind recovers it from this text
    // later.
    std::string xml = "<rule id=\"" + escapeAttributeValue(GetRuleIdText(kind)) + "\"\n";
    xml += "including=\"false\"\n";
    xml += "baseuri=\"" + escapeAttributeValue(baseUri) + "\"\n";
    if (matchFinalUris) {
        xml += "matchfinaluris=\"true\"\n";
    }
    if (expression.empty()) {
        return xml + "/>";
    }
    xml += ">\n<pattern type=\"";
    xml += regularExpression ? "regex" : "wildcard";
    xml += "\"\nexpression=\"" + escapeAttributeValue(expression) + "\"\n/>\n</rule>";
    return xml;
}

std::string perUserFolderExpression(const std::string& relativePath, bool recursive) {
    std::string expression = "^[^/]*/";
    for (const char c : relativePath) {
        // A backslash is an ordinary name character here and is escaped as well.
        if (std::string_view("$()*+.?[]^{|}\\").find(c) != std::string_view::npos) {
            expression += '\\';
        }
        expression += c;
    }
    while (expression.back() == '/') {
        expression.pop_back();
    }
    return expression + (recursive ? "/.*" : "/[^/]*$");
}

CBackupRules::CBackupRules(vanto::P<bckprj::IIncExcListGenerator> list, SBuiltInFolders folders)
    : m_list(std::move(list)), m_folders(std::move(folders)), m_typeNames(mimeTypeName) {}

// Relies on the user's rules standing together in front: the scan stops at the first other rule,
// so a user rule behind it is not counted. Two user rules followed by a built-in one give 2.
int CBackupRules::GetUserRuleInsertIndex() const {
    const int count = m_list->getRuleCount();
    for (int index = 0; index < count; ++index) {
        if (GetRuleKind(*m_list->getRule(index)) != kUserRuleKind) {
            return index;
        }
    }
    return count;
}

int CBackupRules::GetRuleKind(const bckprj::IIncExcListRule& rule) {
    return GetRuleKindFromId(rule.getId());
}

// RemoveRedundantRules compares nothing but base URIs and the including flag, so a rule with any
// further condition must fail here, or it could be dropped although it selects different files.
bool CBackupRules::IsSimpleRule(const bckprj::IIncExcListRule& rule) {
    const vanto::P<bckprj::IFilesystemObjectFilter> f = rule.getFilter();
    constexpr auto kNoMaximum = bckprj::CFilesystemObjectFilter::kNoMaximum;
    const bool noRanges = f->getSizeMin() == 0 && f->getSizeMax() == kNoMaximum &&
                          f->getCreatedMin() == 0 && f->getCreatedMax() == kNoMaximum &&
                          f->getModifiedMin() == 0 && f->getModifiedMax() == kNoMaximum &&
                          f->getAccessedMin() == 0 && f->getAccessedMax() == kNoMaximum;
    const bool noMasks = f->getFolderMask() == -1 && f->getHiddenMask() == -1 &&
                         f->getSystemMask() == -1 && f->getCompressedMask() == -1 &&
                         f->getArchivedMask() == -1 && f->getReadonlyMask() == -1;
    const int patterns = f->getPatternCount();
    // The count is tested first, so pattern 0 is not read from an empty filter. A regular
    // expression with the text "*.*" does not qualify.
    const bool simplePattern =
        patterns == 0 || (patterns == 1 && f->getPatternType(0) == bckprj::kWildcardPattern &&
                          f->getPatternExpression(0) == "*.*");
    return noRanges && noMasks && simplePattern && GetRuleKind(rule) == kUserRuleKind;
}

// Walks from the new rule towards the front. Earlier rules inside its folder are removed and the
// walk goes on; the nearest earlier rule that encloses it ends the walk. With "file:/a/b/" at 0
// and a new "file:/a/" at 1, the first is removed and the new rule moves to 0.
void CBackupRules::RemoveRedundantRules(bckprj::IIncExcListGenerator& list, int index) {
    if (index < 0 || index >= list.getRuleCount()) {
        return;
    }
    const vanto::P<bckprj::IIncExcListRule> added = list.getRule(index);
    if (!IsSimpleRule(*added)) {
        return;
    }
    const std::string r = baseText(*added);
    for (int earlierIndex = index - 1; earlierIndex >= 0; --earlierIndex) {
        const vanto::P<bckprj::IIncExcListRule> earlier = list.getRule(earlierIndex);
        const std::string s = baseText(*earlier);
        if (!IsSimpleRule(*earlier)) {
            continue;
        }
        if (liesIn(s, r)) {
            const bool samePlace = liesIn(r, s);
            // The new rule has the higher index, so it is removed first; the other order would
            // shift it and make the index wrong.
            if (samePlace && added->isIncluding()) {
                list.removeRule(index);
            }
            list.removeRule(earlierIndex);
            // Removing an earlier rule moves the new one down by one place. earlierIndex needs no
            // correction, as the rules in front of it stay where they are.
            --index;
            if (samePlace) {
                return;
            }
        } else if (liesIn(r, s)) {
            // Inside an enclosing rule of the same sense the new rule adds nothing. One of the
            // opposite sense stays, because it is an exception to that folder.
            if (earlier->isIncluding() == added->isIncluding()) {
                list.removeRule(index);
            }
            return;
        }
    }
}

// Gives the first folder when the table has several of the kind, and an empty text when it has
// none.
std::string CBackupRules::folderOfKind(int kind) const {
    const auto it = std::ranges::find(m_folders.folders, kind, &SBuiltInFolder::kind);
    return it == m_folders.folders.end() ? std::string() : it->path;
}

namespace {

std::string describeFolderRule(const bckprj::IIncExcListRule& rule, const std::string& path) {
    const std::string text =
        rule.isIncludeRecursive()
            ? localized("CBackupManager.ruletype_finalexc.folder.recursive",
                        "Excludes folder '%FOLDERPATH%' (files and subfolders).")
            : localized("CBackupManager.ruletype_finalexc.folder.nonrecursive",
                        "Excludes only the files in '%FOLDERPATH%'.");
    return replaced(text, "%FOLDERPATH%", path);
}

}  // namespace

// Works in two stages: the description style covers the kinds that share a wording, and byKind
// leads to the second switch for those with a text of their own.
std::string CBackupRules::DescribeRule(const bckprj::IIncExcListRule& rule) const {
    const int kind = GetRuleKind(rule);
    const vanto::P<bckprj::IFilesystemObjectFilter> filter = rule.getFilter();
    switch (GetRuleDescription(kind)) {
        case RuleDescription::none:
            return {};
        case RuleDescription::singleFile: {
            std::string name = filter->getPatternCount() > 0 ? filter->getPatternExpression(0) : "";
            // "/pagefile.sys" becomes "pagefile.sys". When nothing but slashes is left, the search
            // gives npos and the whole name is erased.
            name.erase(0, name.find_first_not_of('/'));
            return replaced(localized("CBackupManager.ruletype_finalexc.singlefiletype",
                                      "Excludes the file %FILENAME% in all root directories."),
                            "%FILENAME%", name);
        }
        case RuleDescription::folder:
            return describeFolderRule(rule, displayPath(baseText(rule)));
        case RuleDescription::folderOfEachProfile: {
            // The path comes from the folder table and not from the rule: a per-user rule has the
            // parent of the home folders as its base and the folder itself just inside a regular
            // expression.
            std::string folder = folderOfKind(kind);
            if (!folder.empty() &&
                (m_folders.profile.empty() || !folder.starts_with(m_folders.profile))) {
                // A folder outside the profile folders (the suite's temporary folder lies
                // below the system's) is one folder, not one of each user's.
                return describeFolderRule(rule, displayPath(folder));
            }
            // With the profile "/home/ann/" the folder "/home/ann/.cache/" is shown as ".cache".
            folder.erase(0, std::min(folder.size(), m_folders.profile.size()));
            while (!folder.empty() && folder.back() == '/') {
                folder.pop_back();
            }
            const std::string text =
                rule.isIncludeRecursive()
                    ? localized("CBackupManager.ruletype_finalexc.specialfolder.recursive",
                                "Excludes folder '%FOLDERNAME%' of each user's profile folder. "
                                "Also applies to its files and subfolders.")
                    : localized("CBackupManager.ruletype_finalexc.specialfolder.nonrecursive",
                                "Excludes only the files in '%FOLDERNAME%' of each user's profile "
                                "folder.");
            return replaced(text, "%FOLDERNAME%", folder);
        }
        case RuleDescription::byKind:
            break;
    }
    switch (kind) {
        // The type is named when the known type names agree, ignoring case. "*.jpg" and "*.jpeg"
        // with one common name give that name and the list ".jpg; .jpeg"; a second, different name
        // switches to the text without a type. A pattern with no known name does not count as a
        // difference.
        case kExtensionListRuleKind: {
            std::string typeName;
            bool mixed = false;
            std::string list;
            const int count = filter->getPatternCount();
            for (int i = 0; i < count; ++i) {
                const std::string pattern = filter->getPatternExpression(i);
                // Once two names differ the result is settled, so further lookups are spared while
                // the list is still completed.
                if (!mixed) {
                    const std::string name = m_typeNames ? m_typeNames(pattern) : std::string();
                    if (!name.empty()) {
                        if (typeName.empty()) {
                            typeName = name;
                        } else if (!equalNoCase(typeName, name)) {
                            mixed = true;
                        }
                    }
                }
                if (!list.empty()) {
                    list += "; ";
                }
                // Drops the "*" that SetExtensionListPatterns put in front; a lone "*" stays, so
                // that the entry is not empty.
                list += pattern.size() > 1 && pattern.front() == '*' ? pattern.substr(1) : pattern;
            }
            if (typeName.empty() || mixed) {
                return replaced(
                    localized("CBackupManager.ruletype_finalexc_extensionlist.withouttype",
                              "Exclude files with the extension(s): %EXTENSIONLIST%."),
                    "%EXTENSIONLIST%", list);
            }
            return replaced(
                replaced(localized("CBackupManager.ruletype_finalexc_extensionlist.withtype",
                                   "Exclude files of type: %FILETYPE% ( %EXTENSIONLIST% )."),
                         "%EXTENSIONLIST%", list),
                "%FILETYPE%", typeName);
        }
        case kSystemVolumeInformationRuleKind:
            return localized("CBackupManager.ruletype_finalexc_systemvolumeinformation",
                             "Excludes the files and folders that are in a System Volume "
                             "Information folder.");
        case kTemporaryFilesRuleKind:
            return replaced(localized("CBackupManager.ruletype_finalexc_temporary_files",
                                      "Excludes all files that are in folders for temporary files "
                                      "(%PATH%)."),
                            "%PATH%", displayPath(baseText(rule)));
        case kProfileRuleKind:
            return localized("CBackupManager.ruletype_finalexc_profile",
                             "Excludes the files that are in the profile folder of each user.");
        case kEngineLogRuleKind:
            return localized("CBackupManager.ruletype_finalexc_vorx_log",
                             "Excludes the burning engine log.");
        default:
            return {};
    }
}

vanto::P<bckprj::IIncExcListRule> CBackupRules::CreateExtensionListRule() const {
    return bckprj::parseRuleXml(*m_list, kExtensionListRuleXml);
}

vanto::P<bckprj::IIncExcListRule> CBackupRules::MakeExtensionListRule(
    const std::vector<std::string>& extensions) const {
    const vanto::P<bckprj::IIncExcListRule> rule = CreateExtensionListRule();
    if (!SetExtensionListPatterns(*rule, extensions)) {
        return {};
    }
    return rule;
}

bool CBackupRules::SetExtensionListPatterns(bckprj::IIncExcListRule& rule,
                                            const std::vector<std::string>& extensions) {
    // Checked before the patterns are cleared, so a call without usable extensions leaves the
    // rule's present patterns in place.
    const std::vector<std::string> usable = usableExtensions(extensions);
    if (usable.empty()) {
        return false;
    }
    const vanto::P<bckprj::IFilesystemObjectFilter> filter = rule.getFilter();
    filter->clearPatterns();
    for (const std::string& extension : usable) {
        filter->insertPattern("*" + extension, bckprj::kWildcardPattern, -1);
    }
    return true;
}

void CBackupRules::RebuildBuiltInExclusions() {
    // Runs from the back because a removal shifts the rules behind it; the user's rules keep their
    // order.
    for (int index = m_list->getRuleCount() - 1; index >= 0; --index) {
        if (GetRuleKind(*m_list->getRule(index)) != kUserRuleKind) {
            m_list->removeRule(index);
        }
    }
    AddBuiltInExclusions();
}

// Appends in a fixed order: leading files, temporary folders, special folders, trailing files. A
// second call without the removal in RebuildBuiltInExclusions would add each of these rules twice.
void CBackupRules::AddBuiltInExclusions() {
    for (const SFileRule& rule : kLeadingFileRules) {
        AddExclusionRule(rule.kind, rule.regularExpression, "file:/", rule.expression, false);
    }
    for (const SBuiltInFolder& folder : m_folders.folders) {
        if (folder.kind == kTemporaryFilesRuleKind) {
            AddFolderExclusionRule(folder.kind, folder.path, true, true, kMatchFinalUris);
        }
    }
    for (const SSpecialFolderRule& rule : kSpecialFolderRules) {
        AddSpecialFolderExclusionRule(rule.kind, rule.recursive, rule.perUser);
    }
    for (const SFileRule& rule : kTrailingFileRules) {
        AddExclusionRule(rule.kind, rule.regularExpression, "file:/", rule.expression, false);
    }
}

void CBackupRules::AddExclusionRule(int kind, bool regularExpression, const std::string& baseUri,
                                    const std::string& expression, bool matchFinalUris) {
    // Parsing comes before the insertion, so a text that raises an error leaves the list
    // unchanged.
    const std::string xml =
        exclusionRuleXml(kind, regularExpression, baseUri, expression, matchFinalUris);
    const vanto::P<bckprj::IIncExcListRule> rule = bckprj::parseRuleXml(*m_list, xml);
    m_list->insertRule(*rule, -1);
}

void CBackupRules::AddFolderExclusionRule(int kind, const std::string& path, bool recursive,
                                          bool perUser, bool matchFinalUris) {
    const std::string folder = withOneTrailingSlash(path);
    const std::string& profile = m_folders.profile;
    // The profile has to end with "/": the test would otherwise accept a neighbour such as
    // "/home/anna/", and cutting the last character would take a letter. The root is left out
    // because it has no parent folder.
    if (perUser && !profile.empty() && profile != "/" && folder.starts_with(profile)) {
        // The folder that holds the home folders: the profile without its last element.
        std::string parent = profile.substr(0, profile.size() - 1);
        parent = withOneTrailingSlash(parent.substr(0, parent.rfind('/') + 1));
        AddExclusionRule(kind, true, folderUri(parent),
                         perUserFolderExpression(folder.substr(profile.size()), recursive),
                         matchFinalUris);
        return;
    }
    // Any other folder is the base itself and needs no pattern.
    AddExclusionRule(kind, false, folderUri(folder), std::string(), matchFinalUris);
}

void CBackupRules::AddSpecialFolderExclusionRule(int kind, bool recursive, bool perUser) {
    for (const SBuiltInFolder& folder : m_folders.folders) {
        if (folder.kind == kind) {
            AddFolderExclusionRule(kind, folder.path, recursive, perUser, kMatchFinalUris);
        }
    }
}
