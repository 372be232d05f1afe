#pragma once
// Texts of engine messages: the user's status text of a message (or none), the engine's
// description of it for the debugger output, and the texts of the errors that other parts of
// the program report through the engine (message -88, named by the value "PartyID"). User
// texts come from text keys with English defaults; the application's placeholders are
// expanded by the host, the engine's ("%" + conversion + "_" + NAME + "%") by the engine
// manager.
//
// Any thread; the functions keep no state of their own except the statistics counters of the
// settings section "Statistics" ("RecordedDiscs", "WrittenTracks", "WrittenBytes",
// "ErasedDiscs", "FormattedDiscs"), which grow while a text is built, one update at a time
// (a process-wide lock around each read and write back). Raise nothing.

#include <cstdint>
#include <string>

#include "kelvad/engine/feedback/FeedbackHost.h"
#include "vorx/Interface.h"
#include "vorx/Properties.h"
#include "vorx/Text.h"

// The first and last message ids that have a text of the program; ids outside them and 69 and
// 76 show the engine's own text.
inline constexpr int32_t kFirstTranslatedMessage = -108;
inline constexpr int32_t kLastTranslatedMessage = 78;
inline constexpr int32_t kThirdPartyMessage = -88;

// The status text of the message, or none when the message has no user text (or the engine
// does not class it and the text is only for classed messages).
vorx::Ref<vorx::IString> translateEngineMessage(IEngineTextHost& host, int32_t id,
                                                vorx::IProperties* values);
// The engine's description of the message.
vorx::Ref<vorx::IString> describeEngineMessage(IEngineTextHost& host, int32_t id,
                                               vorx::IProperties* values);

// The values of a message that the error texts read, with their defaults.
std::u16string readPartyIdProperty(vorx::IProperties* values);
std::u16string readFileNameProperty(vorx::IProperties* values);
uint32_t readLastErrorProperty(vorx::IProperties* values);
int32_t readArchiveErrorCodeProperty(vorx::IProperties* values);
int32_t readBackupManagerErrorCodeProperty(vorx::IProperties* values);
int32_t readRestoreManagerErrorCodeProperty(vorx::IProperties* values);
int32_t readFilesystemObjectReasonProperty(vorx::IProperties* values);

// Localised texts of the error codes of the archive library, the backup and restore managers
// and the backup file system.
std::u16string archiveErrorText(int32_t code);
std::u16string backupManagerErrorText(int32_t code);
std::u16string restoreManagerErrorText(int32_t code);
std::u16string win32ErrorText(int32_t reason);
// The system's text of a (Windows-numbered) error code; empty when the system has none.
std::u16string systemErrorText(uint32_t code);
