#pragma once

#include <string>
#include <vector>

namespace vanto::win32 {

// Asks the desktop's file manager to show the items selected in their folders: the method
// ShowItems (array of URI texts, start-up id) of org.freedesktop.FileManager1 at
// /org/freedesktop/FileManager1 on the session bus, waiting at most timeoutMs for the answer.
// The bus address comes from DBUS_SESSION_BUS_ADDRESS (the desktop's bus otherwise). False
// when there is no session bus, no file manager answers or it answers with an error. The URIs
// are passed as data, never interpreted here. Any thread; blocks while it waits.
bool showItemsInFileManager(const std::vector<std::string>& uris, const std::string& startupId,
                            int timeoutMs = 3000);

}  // namespace vanto::win32
