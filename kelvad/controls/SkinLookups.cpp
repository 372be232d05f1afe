/*
 * Looks up skin images, colours and fonts for drawing code. The host is fetched anew at each
 * lookup and nothing is cached here, so a host registered later is picked up by the next call.
 */
#include "kelvad/controls/SkinLookups.h"

#include "kelvad/skin/SkinImagePaths.h"

namespace skinlookup {

vanto::P<vanto::gui::IImage> skinImage(const std::u16string& name) {
    IControlsHost* host = getControlsHost();
    const std::u16string folder = host != nullptr ? host->GetSkinImagesFolder() : std::u16string();
    // Folder and name are joined without a separator, so the folder must end in a slash. The empty
    // test comes first because front() must not be called on an empty string.
    const std::u16string path = !name.empty() && name.front() == u'/' ? name : folder + name;
    return loadSkinImage(vanto::String::copyOf(path.c_str()), true);
}

std::uint32_t titlebarColor(int index) {
    if (IControlsHost* host = getControlsHost()) {
        return host->GetTitlebarColor(index);
    }
    return index == 1 ? 0x00FFFFFF : 0;
}

std::optional<std::uint32_t> controlSkinColour(int index) {
    IControlsHost* host = getControlsHost();
    // An empty result can mean that there is no host or that the host has no such colour, and
    // callers cannot tell which.
    return host != nullptr ? host->GetControlSkinColour(index) : std::nullopt;
}

std::optional<SSkinFontDescription> controlSkinFont(int index) {
    IControlsHost* host = getControlsHost();
    return host != nullptr ? host->GetControlSkinFont(index) : std::nullopt;
}

vanto::P<vanto::gui::IFont> factoryFont(const vanto::String& face, std::int32_t size,
                                        std::int32_t style) {
    return vanto::gui::getFontFactory()->createFont(face, size, style,
                                                    vanto::gui::IFont::kAntialiasDefault, 0, 0);
}

std::int32_t styleOf(const SSkinFontDescription& font) {
    // The flags are combined as bits, so bold with underline gives 1 + 4 = 5.
    return (font.bold ? vanto::gui::IFont::kBold : 0) |
           (font.italic ? vanto::gui::IFont::kItalic : 0) |
           (font.underline ? vanto::gui::IFont::kUnderline : 0);
}

}  // namespace skinlookup
