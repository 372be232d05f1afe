#pragma once

#include <cstdint>
#include <string>

// The product's identity as the start-up fixes it: names, version, settings key and the
// problem-report address. Plain texts (UTF-8); the starter fills it before any window exists
// and other parts of the program read it through CKelvadStarter::GetAppInfo.
struct AppInfo {
    std::string version;
    // Names the help and language files.
    std::string shortName;
    // Where the problem-report form is sent, and its encoding.
    std::string reportUrl;
    std::string reportContentType;
    // Empty: the report uses its default title.
    std::string problemReportTitle;
    std::string productName;
    // Handed to the photo portal by the file dialogs; empty in this build.
    std::string portalCredential1;
    std::string portalCredential2;
    // The root of the program's settings below the user and machine roots.
    std::string registryKey;
    // AutoPlay handlers: bit 0 refreshes their names at all, bits 1-3 select burn, copy and rip.
    std::uint32_t autoPlayHandlers = 0;
};
