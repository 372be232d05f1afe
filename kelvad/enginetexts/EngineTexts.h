#pragma once
// Path and URL texts handed to and taken from the disc-writing engine. The engine manager is
// the application's (the process-wide manager of kelvad/engine/EngineServices.h). Texts are
// UTF-16 end to end; nothing is cut to a fixed length. Any thread, as far as the manager is.

#include <string>

#include "vorx/Text.h"

// The UTF-16 text of an engine text object (whole, however long), empty for none.
std::u16string engineTextOf(vorx::IString* text);
// The engine's text object of a path or URL text, one reference for the caller; none without
// an engine manager.
vorx::IString* makeEngineUrl(const std::u16string& pathOrUrl);
// The local path that the engine reads in a path or URL text ("file:///a%20b" gives "/a b");
// the text itself when the engine names no local path for it (or there is no manager).
std::u16string engineUrlText(const std::u16string& pathOrUrl);
// The same for an engine text object (none gives "").
std::u16string engineUrlTextOf(vorx::IString* pathOrUrl);
// The engine's locator text of a local path, made absolute against the current folder first,
// for makeEngineUrl; the absolute path itself when there is no manager.
std::u16string engineUrlDisplayText(const std::u16string& path);
