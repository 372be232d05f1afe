#include "kelvad/about/AboutLinks.h"

#include "vanto/core/URI.h"
#include "vanto/win32/DesktopOpen.h"

std::optional<vanto::String> aboutLinkOpenArgument(const std::u16string& linkText) {
    const vanto::String text(linkText.data(), static_cast<std::int32_t>(linkText.size()));
    const vanto::CURI uri(text);
    const bool web = uri.isScheme(vanto::String("http")) || uri.isScheme(vanto::String("https"));
    const bool textFile =
        uri.isScheme(vanto::String("file")) && uri.isExtension(vanto::String(".txt"));
    if (!web && !textFile) {
        return std::nullopt;
    }
    return vanto::win32::desktopOpenArgument(uri);
}

bool openAboutLink(const std::u16string& linkText, const std::string& opener) {
    const std::optional<vanto::String> argument = aboutLinkOpenArgument(linkText);
    return argument && vanto::win32::startProgramWithArgument(opener, *argument);
}
