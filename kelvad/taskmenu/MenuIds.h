#pragma once
// Menu styles, menu ids and the commands the task menus treat specially. Constant data and
// pure functions; any thread.

#include <cstdint>

namespace taskmenu {

// The menu style of a task menu: it selects the skin's menu look.
inline constexpr int kStyleMain = 0;
inline constexpr int kStyleLastPage = 1;
inline constexpr int kStyleImageProject = 2;
inline constexpr int kStyleBurger = 3;

// Item kinds.
inline constexpr int kKindTask = 0;
inline constexpr int kKindSeparator = 1;
inline constexpr int kKindCategory = 2;

// The command every click of an animated item sends to the main window first: it releases
// the open burger menu.
inline constexpr int kCmdCloseMenus = 1275;
// File commands whose items follow what the open project allows.
inline constexpr int kCmdFileOpen = 57601;
inline constexpr int kCmdFileSave = 57603;
inline constexpr int kCmdFileSaveAs = 57604;
// The update notices of skins and themes.
inline constexpr int kCmdSkinNotice = 32847;
inline constexpr int kCmdAuthoringThemeNotice = 32849;
inline constexpr int kCmdMovieThemeNotice = 32850;
inline constexpr int kCmdCoverThemeNotice = 32851;
// In-app messages of the internet services: 60000 + message index.
inline constexpr int kCmdFirstMessage = 60000;
inline constexpr int kCmdLastBadgedMessage = 60009;
// Server entries: 50000 + the server's menu id.
inline constexpr int kCmdFirstServerEntry = 50000;

// The id under which an animated item is known: the style in bits 16-19 over the command.
constexpr int menuIdOf(int command, int style) {
    return command + style * 65536;
}
constexpr int commandOfMenuId(int menuId) {
    return menuId & ~(0xF << 16);
}
constexpr int styleOfMenuId(int menuId) {
    return (menuId >> 16) & 0xF;
}

constexpr bool isNoticeCommand(int command) {
    return command == kCmdSkinNotice || command == kCmdAuthoringThemeNotice ||
           command == kCmdMovieThemeNotice || command == kCmdCoverThemeNotice;
}
constexpr bool isBadgedMessageCommand(int command) {
    return command >= kCmdFirstMessage && command <= kCmdLastBadgedMessage;
}
constexpr bool isFileCommand(int command) {
    return command == kCmdFileOpen || command == kCmdFileSave || command == kCmdFileSaveAs;
}

}  // namespace taskmenu
