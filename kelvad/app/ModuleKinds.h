#pragma once
// What a caller of the module loader asks for, and the project types the modules serve.

#include <cstdint>

// Module kinds.
inline constexpr std::int32_t kModuleGraphics = 0;
inline constexpr std::int32_t kModuleCoverEditor = 1;
inline constexpr std::int32_t kModuleAutorunEditor = 2;
inline constexpr std::int32_t kModuleMovieDiscGraphics = 4;
inline constexpr std::int32_t kModuleAuthoring = 5;
inline constexpr std::int32_t kModuleImageHandlers = 6;
inline constexpr std::int32_t kModuleImageBrowser = 7;
inline constexpr std::int32_t kModuleMobileBackup = 8;
inline constexpr std::int32_t kModuleCarWizard = 9;

// The project types whose managers the modules are.
inline constexpr std::int32_t kCoverProjectType = 20;
inline constexpr std::int32_t kAutorunProjectType = 25;
inline constexpr std::int32_t kAuthoringProjectType = 26;
inline constexpr std::int32_t kImageBrowserProjectType = 30;
inline constexpr std::int32_t kMobileBackupProjectType = 33;
inline constexpr std::int32_t kCarWizardProjectType = 35;
