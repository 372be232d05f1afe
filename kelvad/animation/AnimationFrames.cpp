/*
 * Connects frame sets to the running application. The constructor without sources fills in
 * callbacks for the folders, the decoder, the background picture and the colour, and the frame set
 * calls them when it needs them. Without a running application the folders come back empty and the
 * background picture is missing, while the colour falls back to the system's.
 */
#include "kelvad/animation/AnimationFrames.h"

#include <optional>
#include <utility>

#include <wx/app.h>
#include <wx/settings.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/util/ControlSkinValues.h"
#include "vanto/core/URI.h"
#include "vanto/gui/ImageManager.h"

namespace {

// Null when there is no application object or it is of another class, so each caller has to check.
CKelvadApp* runningApp() {
    return dynamic_cast<CKelvadApp*>(wxApp::GetInstance());
}

// Taking the getter as a member pointer lets both folder sources share one null check. The empty
// result is what findAnimationFrameFiles skips.
std::string folderOf(vanto::String (CKelvadApp::*question)() const) {
    const CKelvadApp* const app = runningApp();
    return app != nullptr ? (app->*question)().toStdString() : std::string();
}

std::uint32_t formBackgroundColour() {
    if (const CKelvadApp* const app = runningApp()) {
        if (const std::optional<std::uint32_t> colour =
                controlSkinColour(app->GetControlSkinProvider().get(), 2)) {
            return *colour;
        }
    }
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // Red goes into the lowest byte: red 240, green 128 and blue 16 give 0x1080F0.
    return static_cast<std::uint32_t>(face.Red()) | static_cast<std::uint32_t>(face.Green()) << 8 |
           static_cast<std::uint32_t>(face.Blue()) << 16;
}

vanto::P<vanto::gui::IImage> decodeFrameFile(const std::string& path) {
    try {
        return vanto::gui::getImageManager()->loadFromURI(
            *vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path)), nullptr, true);
    } catch (...) {
        // A file that cannot be decoded becomes an empty picture, so no exception leaves the
        // callback.
        return {};
    }
}

vanto::P<vanto::gui::IImage> skinBackground() {
    const CKelvadApp* const app = runningApp();
    if (app == nullptr) {
        return {};
    }
    const std::string folder = app->GetSkinImagesFolder().toStdString();
    return loadSkinImage(vanto::String::fromUTF8Bytes(folder + "anim_background"), true);
}

}  // namespace

SFrameSetSources applicationFrameSources() {
    // The colour is read here, on the GUI thread that makes the set.
    const std::uint32_t colour = formBackgroundColour();
    // The folder callbacks ask the application on each call, but the colour is a captured copy and
    // stays the same for the life of the set.
    return SFrameSetSources{
        [] { return folderOf(&CKelvadApp::GetSkinAnimationFolder); },
        [] { return folderOf(&CKelvadApp::GetFallbackSkinAnimationFolder); },
        decodeFrameFile,
        skinBackground,
        [colour] { return colour; },
    };
}

CAnimationFrames::CAnimationFrames(const vanto::String& pattern, bool loopDefault)
    : CAnimationFrames(pattern, loopDefault, applicationFrameSources()) {}

CAnimationFrames::CAnimationFrames(const vanto::String& pattern, bool loopDefault,
                                   SFrameSetSources sources)
    : m_set(pattern.toStdString(), loopDefault, std::move(sources)) {}

vanto::P<CAnimationFrames> createAnimationFrames(const vanto::String& pattern, bool loopDefault) {
    return vanto::newObject<CAnimationFrames>(pattern, loopDefault);
}
