#pragma once
// The window ids of the compilation page's controls and the names of the page's templates.

namespace addfilesids {
inline constexpr int kTemplate = 1012;
inline constexpr int kTemplateEx = 1185;
inline constexpr int kPathCombo = 1043;
inline constexpr int kGoUp = 1004;
inline constexpr int kBreadCrumb = 1005;
inline constexpr int kLabelCaption = 1063;
inline constexpr int kLabelEdit = 1062;
inline constexpr int kLine = 1167;
inline constexpr int kFrame = 1442;
inline constexpr int kTree = 1383;
inline constexpr int kList = 1042;
inline constexpr int kAdd = 1002;
inline constexpr int kNewFolder = 1041;
inline constexpr int kRemove = 1003;
inline constexpr int kRename = 1044;
inline constexpr int kOpen = 1006;
inline constexpr int kFitsOnGroup = 1152;
inline constexpr int kSizeText = 1126;
inline constexpr int kCapacityGroup = 1007;
inline constexpr int kCapacityBar = 1008;
inline constexpr int kSplitter = 1038;
// The fits-on labels, in the order of the rows they name.
inline constexpr int kFitsOnLabels[] = {1402, 1403, 1405, 1404, 1406, 1407, 1411, 1412, 1408};
}  // namespace addfilesids
