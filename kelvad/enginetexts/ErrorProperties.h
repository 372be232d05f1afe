#pragma once
// Errors of the backup archive code reported to the disc-writing engine: engine message -88
// (categories 19 and 19) with a property set that names the failing party in "PartyID" and
// carries the party's code, message and file name. The engine's feedback reads the same names.
// Text values are engine text objects (UTF-16). The caller's thread; raises nothing.

#include <cstdint>
#include <string>

#include "bckprj/Errors.h"
#include "vorx/Manager.h"
#include "zubarc/Error.h"

inline constexpr std::int32_t kArchiveErrorMessage = -88;
inline constexpr std::int32_t kArchiveErrorCategory = 19;

// "PartyID" "zubarc::CError", the error's code and message (UTF-8); "FILENAME" only for a
// file name that is not empty.
void fillErrorPropertiesZubarc(vorx::IMessageSink* target, const zubarc::CError& error,
                               const std::u16string& fileName);
// "PartyID" "bckprj::CFilesystemObjectException", its reason and message; "FILENAME" the
// local path of its object, only when it names one.
void fillErrorPropertiesBckprj(vorx::IMessageSink* target,
                               const bckprj::CFilesystemObjectException& error);
// "PartyID" "Win32Error" and "LASTERROR"; "FILENAME" whenever fileName is given, also empty.
void fillErrorPropertiesWin32(vorx::IMessageSink* target, std::uint32_t errorCode,
                              const char16_t* fileName);
