#pragma once
// Disc types, the engine manager of the legacy layers, the per-thread last engine error and
// the user's locale tag.

#include <cstdint>

#include "vorx/Manager.h"

// Disc types 0-19 (CD-ROM ... HDDVD-RW); categories 0 CD, 1 DVD, 2 Blu-ray, 3 HD DVD, -1 for
// any other number.
int32_t GetDiscTypeCategory(int32_t type);
// The type's name ("UNKNOWN" for any other number) as an engine text with one reference, made
// by the engine manager when one is set and by the suite's own text otherwise.
vorx::IString* GetStringFromDiscType(int32_t type);
bool IsDiscTypeROM(int32_t type);
bool IsDiscTypeRewriteable(int32_t type);
bool IsDiscTypeWriteable(int32_t type);

// The process-wide engine manager of the legacy layers, empty until the application (or a
// test) sets one. The setter keeps a reference of its own and releases the previous one.
void SetLegacyManager(vorx::IManager* manager);
// The manager with a reference added, or none.
vorx::IManager* GetLegacyManager();
// The manager's message sink (interface id 19) with a reference, or none.
vorx::IMessageSink* GetLegacyManagerService();

// Zero and negative codes are errors.
bool IsErrorCode(int32_t code);
// For an error code: stores code and error object (a reference kept, the previous one
// released) as the calling thread's last error. Success codes are ignored.
void SetLastErrorForThread(int32_t code, vorx::IInterface* error);
// The calling thread's last error code, 0 when it stored none.
int32_t GetLastErrorForThread();

// The user's locale as lower-case language "-" country ("de-de"), or the language alone when
// there is no country; one reference for the caller.
vorx::IString* GetLocaleTag();
