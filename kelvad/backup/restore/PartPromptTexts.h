#pragma once
// The texts of the "Next File" prompt without a window: the window title, heading, message and
// file-dialog title of the part wanted on its kind of drive, the status line of each state and
// the text of each refusal. Every text is looked up by its key with its English default;
// placeholders of the application (%MEDIUMTYPE% and the like) are left to the expander given.

#include <cstdint>
#include <functional>
#include <string>

#include "kelvad/backup/restore/PartSearch.h"

// The application's placeholder expansion (identity when none is given).
using PromptTextExpander = std::function<std::u16string(const std::u16string&)>;

struct SPartPromptTexts {
    std::u16string windowTitle;
    std::u16string heading;
    std::u16string message;
    std::u16string browseTitle;
};

// The texts of the part prompt: requiredPart as the restore gives it (-1 the last part),
// fileName the wanted name, kind and driveName where the folder lies.
SPartPromptTexts buildPartPromptTexts(std::int32_t requiredPart, const std::u16string& fileName,
                                      PartDriveKind kind, const std::u16string& driveName,
                                      const PromptTextExpander& expand);

// The states of the prompt's look, as the insert-disc evaluation numbers them.
namespace promptstate {
inline constexpr std::int32_t kNoMedium = 0;
inline constexpr std::int32_t kBusy = 1;
inline constexpr std::int32_t kAccepted = 2;
inline constexpr std::int32_t kFailed = 5;
inline constexpr std::int32_t kFileNotFound = 6;
// The state a look's result puts the prompt in.
std::int32_t ofCode(std::int32_t code);
}  // namespace promptstate

// The text of a refusal code; searchedPath fills %FILENAME%, requiredPart the part's number
// (the part texts only with forPart). Empty for a code without a text of its own.
std::u16string promptReasonText(std::int32_t code, const std::u16string& searchedPath,
                                std::int32_t requiredPart, bool forPart,
                                const PromptTextExpander& expand);
// The status line of a state: the found name, the reason's text or the missing file.
std::u16string promptStateText(std::int32_t state, std::int32_t code,
                               const std::u16string& searchedPath, const std::u16string& foundName,
                               std::int32_t requiredPart, bool forPart,
                               const PromptTextExpander& expand);
