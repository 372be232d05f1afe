#pragma once
// What the exclusion rules dialogs share: texts by key with the English default, the
// conversions between wx and UTF-16 texts, the icon of a file name in the shell views' image
// list, and the application's message box. GUI thread.

#include <cstdint>
#include <string>

#include <wx/string.h>

namespace exclusions {

// Win32 message-box styles and answers the application's message box speaks.
inline constexpr unsigned kMessageYesNo = 0x4;
inline constexpr unsigned kMessageIconError = 0x10;
inline constexpr unsigned kMessageIconQuestion = 0x20;
inline constexpr unsigned kMessageIconWarning = 0x30;
inline constexpr int kAnswerYes = 6;

wxString text(const char16_t* key, const char16_t* english);
std::u16string localizedText(const char16_t* key, const char16_t* english);
wxString toWx(const std::u16string& text);
std::u16string fromWx(const wxString& text);

// The application's message box without caption; answers its button (No when no
// application is registered to ask).
int showMessage(const std::u16string& message, unsigned style);

// The index in the shell views' image list of the icon that a file of that name has (the
// plain file icon for an empty name); -1 when none can be loaded.
int fileNameIconIndex(const std::u16string& fileName);
// The same for an index in the system image list.
int systemIconIndex(std::int32_t systemIndex);

}  // namespace exclusions
