/*
 * Checks a link of the about text by its scheme and path, and starts the desktop's opener only
 * with an argument that came out of that check.
 */
#include "kelvad/about/AboutLinks.h"

#include <string>
#include <string_view>

#include "vanto/core/URI.h"
#include "vanto/win32/DesktopOpen.h"

namespace {

// A licence text the system's packages install: a package's "copyright" file in the
// documentation folder, or one of the common licences. No "." or ".." segment leads elsewhere.
bool isInstalledLicence(const vanto::CURI& uri) {
    // The path is compared with percent escapes already decoded, so a segment written as %2E%2E is
    // refused like "..".
    const std::string path = vanto::nativePathOfURI(uri, false).toStdString();
    if (path.find("/./") != std::string::npos || path.find("/../") != std::string::npos) {
        return false;
    }
    constexpr std::string_view kDocumentation = "/usr/share/doc/";
    constexpr std::string_view kCommonLicences = "/usr/share/common-licenses/";
    if (path.starts_with(kDocumentation)) {
        return path.ends_with("/copyright") && path.size() > kDocumentation.size() + 10;
    }
    return path.starts_with(kCommonLicences) && path.size() > kCommonLicences.size() &&
           path.find('/', kCommonLicences.size()) == std::string::npos;
}

}  // namespace

std::optional<vanto::String> aboutLinkOpenArgument(const std::u16string& linkText) {
    const vanto::String text(linkText.data(), static_cast<std::int32_t>(linkText.size()));
    const vanto::CURI uri(text);
    const bool web = uri.isScheme(vanto::String("http")) || uri.isScheme(vanto::String("https"));
    // ".txt" is enough in any folder; only other files must pass the licence check.
    const bool textFile = uri.isScheme(vanto::String("file")) &&
                          (uri.isExtension(vanto::String(".txt")) || isInstalledLicence(uri));
    if (!web && !textFile) {
        return std::nullopt;
    }
    return vanto::win32::desktopOpenArgument(uri);
}

bool openAboutLink(const std::u16string& linkText, const std::string& opener) {
    const std::optional<vanto::String> argument = aboutLinkOpenArgument(linkText);
    return argument && vanto::win32::startProgramWithArgument(opener, *argument);
}
