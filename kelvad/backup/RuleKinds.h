#pragma once
// The kinds of the rules the backup writes itself: every id the system writes stands in one
// fixed table with the way the rule is described and the shell folder it stands for. Any
// other id is a user rule, kind 0.

#include <cstdint>
#include <string>
#include <string_view>

// How DescribeRule explains a rule of a kind.
enum class RuleDescription {
    none,
    singleFile,
    folder,
    folderOfEachProfile,
    byKind,
};

inline constexpr int kUserRuleKind = 0;
inline constexpr int kExtensionListRuleKind = 1;
inline constexpr int kSystemVolumeInformationRuleKind = 4;
inline constexpr int kTemporaryFilesRuleKind = 5;
inline constexpr int kProfileRuleKind = 12;
inline constexpr int kEngineLogRuleKind = 24;
inline constexpr int kLastRuleKind = 25;
// The folder value of a kind that names no shell folder.
inline constexpr std::int32_t kNoFolder = -1;

// The kind of an id, compared without regard to ASCII case; 0 when the table lacks it.
int GetRuleKindFromId(std::string_view id);
// The id of a kind; empty for a kind outside the table.
std::string GetRuleIdText(int kind);
// The shell folder id (CSIDL) a kind refers to; kNoFolder when none.
std::int32_t GetRuleFolderCsidl(int kind);
// How a kind is described; none for a kind outside the table.
RuleDescription GetRuleDescription(int kind);
