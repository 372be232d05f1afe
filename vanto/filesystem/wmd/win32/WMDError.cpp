#include "vanto/filesystem/wmd/win32/WMDError.h"

#include <cstdio>
#include <string>

namespace vanto::filesystem::wmd::win32 {

namespace {

struct ResultText {
    std::uint32_t code;
    const char* text;
};

const ResultText kResultTexts[] = {
    {0x80045011,
     "The content provider that issued your DRM license for this file has forbidden this "
     "action."},
    {0xC00D0018, "Error writing to file."},
    {0xC00D001D, "Failed to open a file."},
    {0xC00D0026, "Unrecognized stream type."},
    {0xC00D002F, "Invalid or corrupt data was encountered."},
    {0xC00D2761, "Invalid or corrupt data was encountered."},
    {0xC00D0807, "The specified media type does not work with this component."},
    {0xC00D2716,
     "The media file is corrupted. Try contacting the content provider to get a new file."},
    {0xC00D271C,
     "The media file is corrupted. Try contacting the content provider to get a new file."},
    {0xC00D2723,
     "The media file is corrupted. Try contacting the content provider to get a new file."},
    {0xC00D273D,
     "The media file is corrupted. Try contacting the content provider to get a new file."},
    {0xC00D2717, "The license for this file is corrupted or invalid."},
    {0xC00D2718, "The license for this file is corrupted or invalid."},
    {0xC00D2725, "The license for this file is corrupted or invalid."},
    {0xC00D2748, "The license for this file is corrupted or invalid."},
    {0xC00D2719, "The license for this file has been issued for a different computer."},
    {0xC00D2720,
     "The requested operation cannot be performed on this file because the necessary license "
     "is not available."},
    {0xC00D274B,
     "The requested operation cannot be performed on this file because the necessary license "
     "is not available."},
    {0xC00D2728, "A security upgrade is required to perform the operation on this media file."},
    {0xC00D2736, "The security upgrade failed. Try again later."},
    {0xC00D274C, "The security upgrade failed. Try again later."},
    {0xC00D2742, "Licenses are already backed up in this location."},
    {0xC00D2743, "One or more backed-up licenses are missing or corrupt."},
    {0xC00D274D,
     "Certified driver components are required to perform the operation on this media file. "
     "Contact Windows Update to see whether updated drivers are available for your hardware."},
    {0xC00D2750,
     "Certified driver components are required to perform the operation on this media file. "
     "Contact Windows Update to see whether updated drivers are available for your hardware."},
    {0xC00D2756,
     "Because of Digital Rights Management (DRM) restrictions you cannot make any more copies "
     "of this media file."},
    {0xC00D2759, "Unable to obtain license."},
    {0xC00D27D8,
     "The license for this file has expired and is no longer valid. Contact your content "
     "provider for further assistance."},
    {0xC00D27D9, "The license is not enabled, but will be at a future date."},
    {0xC00D27DA,
     "The license for this file requires a higher level of security than this software you "
     "are currently using has."},
    {0xC00D27E0,
     "The license for this file requires a higher level of security than this software you "
     "are currently using has."},
    {0xC00D280D,
     "The license for this file requires a higher level of security than this software you "
     "are currently using has."},
    {0xC00D27DB,
     "The license cannot be stored as it requires security upgrade of the Digital Rights "
     "Management component."},
    {0xC00D27DC, "Your machine does not meet the requirements for storing the license."},
    {0xC00D27DD, "The license for this file requires an upgraded version of this software."},
    {0xC00D283D, "The license for this file requires an upgraded version of this software."},
    {0xC00D27DF,
     "The license server's certificate has expired. Make sure your system clock is set "
     "correctly. Contact your content provider for further assistance."},
    {0xC00D27E1,
     "The content owner for the license you just acquired is no longer supporting their "
     "content. Contact the content owner for a newer version of the content."},
    {0xC00D280A,
     "The license for this file requires a feature that is not supported in your current "
     "software or operating system. You can try with newer version of your current software "
     "or contact your content provider for further assistance."},
    {0xC00D280B,
     "The license for this file requires a feature that is not supported in your current "
     "software or operating system. You can try with newer version of your current software "
     "or contact your content provider for further assistance."},
    {0xC00D280C,
     "The license for this file requires Windows Driver Model (WDM) audio drivers. Contact "
     "your sound card manufacturer for further assistance."},
    {0xC00D283E,
     "A new version of the Digital Rights Management component is required. Contact product "
     "support for this application to get the latest version."},
};

String withSuffix(const String& message, std::int32_t result, std::int32_t line, const char* file) {
    if (result == 0) {
        return message;
    }
    const std::string suffix = "\nLine: " + std::to_string(line) + " (" + file +
                               ")\nHRESULT = " + CWMDError::resultText(result) + " (" +
                               std::to_string(result) + ")\n";
    return String::fromUTF8Bytes(message.toStdString() + suffix);
}

}  // namespace

CWMDError::CWMDError(const String& message, const String& source, std::int32_t result,
                     std::int32_t line, const char* file)
    : CError(withSuffix(message, result, line, file ? file : "unknown file")),
      m_source(source),
      m_result(result) {}

const char* CWMDError::resultText(std::int32_t result) {
    for (const ResultText& entry : kResultTexts) {
        if (entry.code == static_cast<std::uint32_t>(result)) {
            return entry.text;
        }
    }
    return "An error occurred.";
}

}  // namespace vanto::filesystem::wmd::win32
