#pragma once

#include <cstdint>
#include <optional>

// The task commands of the main window (start page, task menus, jump list) and the request each
// one makes: project type, start parameter, feature key (null for none) and info value. Constant
// data; any thread.
struct STaskCommand {
    int command;
    std::int32_t type;
    std::int32_t param;
    const char16_t* featureKey;
    // The info value; kInfoForegroundProcess: the process id of the window in the foreground.
    std::int32_t info;
};

inline constexpr std::int32_t kInfoForegroundProcess = -1;

// Further commands of the task area.
inline constexpr int kCmdCreateImageFromProject = 32800;
inline constexpr int kCmdOpenProjectFile = 57601;
// The movie tasks' command when the system has no audio device: the user is told so.
inline constexpr int kCmdNoAudioDevice = 32836;
inline constexpr int kCmdSaveProjectFile = 57603;
inline constexpr int kCmdSaveProjectFileAs = 57604;
inline constexpr int kCmdBurnImage = 32784;
inline constexpr int kCmdCoverEditor = 32822;
inline constexpr int kCmdBrowseImage = 32839;

// The command's row, or none for a command that starts no type.
std::optional<STaskCommand> FindTaskCommand(int command);
