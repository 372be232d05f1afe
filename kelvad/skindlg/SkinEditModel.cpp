/*
 * Turns the choices made in the own-skin editor into a CUserSkinInfo, reaching the window through
 * ISkinEditView. A chosen picture passes through decoding, the size check, shrinking and storing;
 * m_imagePath takes the working file and m_noImage turns false once these steps have succeeded.
 * Colour takes a separate path: it is written to the profile as the bar moves and read back from
 * there. Accept then packs the collected state into m_result. SetTemplate has to come before
 * ColourChanged and Accept, and SetWorkingFolder before Load, because an empty working path makes
 * storing fail.
 */
#include "kelvad/skindlg/SkinEditModel.h"

#include <filesystem>

#include "kelvad/controls/HueTint.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/skin/SkinReport.h"
#include "kelvad/skin/SkinText.h"
#include "kelvad/skindlg/SkinSelectionModel.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/util/ImageHelpers.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t kSkinSection[] = u"Skin";
constexpr char16_t kLastColour[] = u"LastSelectedUserColorId";

// Returns the fallback when there are no application services. Callers pass 0 for an untinted
// start, or -1 for a value that no bar position from 0 to 36 equals.
int storedColour(int fallback) {
    IAppServices* const services = getAppServices();
    return services ? services->GetProfileInt(kSkinSection, kLastColour, fallback) : fallback;
}

// Each search starts again at the beginning, so the new text must not contain the searched one,
// and the searched one must not be empty; otherwise the loop would not end. Decimal digits put in
// for %WIDTH% meet this.
void replaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to) {
    for (std::size_t at; (at = text.find(from)) != std::u16string::npos;) {
        text.replace(at, from.size(), to);
    }
}

void loadImageError() {
    showSkinDialogMessage(
        u"CSkinEditDlg.LoadImageError",
        u"Could not load the image. It is possible that the file format is not supported.",
        kMessageIconError);
}

}  // namespace

CSkinEditModel::CSkinEditModel(ESkinEditVariant variant, ISkinEditView& view)
    : m_variant(variant), m_view(view) {}

void CSkinEditModel::SetTemplate(const vanto::P<vanto::gui::IImage>& image,
                                 const vanto::String& overlayPath,
                                 const vanto::P<CUserSkinTemplate>& skinTemplate) {
    m_templateImage = image;
    m_overlayPath = overlayPath;
    m_template = skinTemplate;
    // Accept ignores its colour argument in the picture-only variant and uses this value, so the
    // last colour stored by another variant carries over.
    if (m_variant == ESkinEditVariant::ImageOnly) {
        m_colour = storedColour(0);
    }
}

void CSkinEditModel::SetWorkingFolder(const std::u16string& folder) {
    m_workingPath = folder + u"skinimage.png";
}

int CSkinEditModel::InitialColour() const {
    return storedColour(0);
}

void CSkinEditModel::ColourChanged(int colour, bool force) {
    // The bar starts at the stored colour, so the first display needs force: without it an already
    // stored value would return here and no strip would be shown.
    if (colour == storedColour(-1) && !force) {
        return;
    }
    // Without a template the hue comes in steps of 10: colour 1 gives 0 and colour 36 gives 350.
    // Colour 0 also gets a value here, but it goes unused because the untinted image is shown.
    const int hue = m_template ? m_template->GetHue(colour - 1) : (colour - 1) * 10;
    m_view.ShowColourStrip(colour > 0 ? tintImageHue(m_templateImage, hue) : m_templateImage,
                           m_overlayPath.toStdU16String());
    if (IAppServices* const services = getAppServices()) {
        services->WriteProfileInt(kSkinSection, kLastColour, colour);
    }
}

const char* CSkinEditModel::Method() const {
    return m_variant == ESkinEditVariant::ImageOnly ? "CSkinEditDlgImageOnly::OnLoad"
                                                    : "CSkinEditDlg::OnLoad";
}

// In the picture-only variant a refused picture leaves the earlier path and preview as they were;
// the others drop the path and go back to the default preview.
void CSkinEditModel::Refuse() {
    if (m_variant == ESkinEditVariant::ImageOnly) {
        return;
    }
    m_imagePath.clear();
    m_view.ShowBackground(nullptr);
}

// Turns exceptions from the loader into a report and a false result, so Load has one failure path.
// A null picture returned without an exception also counts as failure.
bool CSkinEditModel::LoadPicture(const std::u16string& path,
                                 vanto::P<vanto::gui::IImage>& picture) {
    try {
        picture = loadSkinImage(textOf(path), false);
    } catch (const vanto::CException& error) {
        skinReportError(std::string(Method()) + " - image loading error: type: " +
                        typeid(error).name() + " text: " + error.getMessage().toStdString());
        picture = nullptr;
    } catch (...) {
        skinReportError(std::string(Method()) + " - could not load image - unknow error");
        picture = nullptr;
    }
    return static_cast<bool>(picture);
}

void CSkinEditModel::Load() {
    const std::u16string chosen = m_view.ChooseImageFile();
    if (m_variant != ESkinEditVariant::ImageOnly) {
        m_imagePath = chosen;
    }
    if (chosen.empty()) {
        return;
    }
    vanto::P<vanto::gui::IImage> picture;
    if (!LoadPicture(chosen, picture)) {
        loadImageError();
        // A file that cannot be decoded resets the picture-only variant completely, whereas the
        // later failures go through Refuse, which leaves that variant untouched.
        if (m_variant == ESkinEditVariant::ImageOnly) {
            Reset();
        } else {
            Refuse();
        }
        return;
    }
    const vanto::CSize size = picture->getSize();
    // Both sides must reach the minimum: 100 x 100 passes, 300 x 99 is refused.
    if (size.width < kMinSkinPictureSize || size.height < kMinSkinPictureSize) {
        std::u16string text =
            vanto::lookupText(vanto::String(u"CSkinEditDlg.LoadImageErrorSize"),
                              vanto::String(u"The image size should have at least "
                                            u"%WIDTH%x%HEIGHT% pixels."))
                .toStdU16String();
        replaceAll(text, u"%WIDTH%", decimalText(kMinSkinPictureSize));
        replaceAll(text, u"%HEIGHT%", decimalText(kMinSkinPictureSize));
        if (IAppServices* const services = getAppServices()) {
            services->ShowMessageNoCaption(text, kMessageIconError);
        }
        Refuse();
        return;
    }
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    m_view.MonitorSize(screenWidth, screenHeight);
    // Shrinks only when both sides exceed the screen, and by the larger ratio so that the result
    // fits both ways. On a 1920 x 1080 screen, 3840 x 3240 has ratios 2 and 3 and becomes 1280 x
    // 1080, while 3840 x 1000 stays as it is.
    if (screenWidth > 0 && screenHeight > 0 && size.height > screenHeight &&
        size.width > screenWidth) {
        const double byHeight = static_cast<double>(size.height) / screenHeight;
        const double byWidth = static_cast<double>(size.width) / screenWidth;
        const double ratio = byHeight > byWidth ? byHeight : byWidth;
        try {
            picture = resizeImage(*picture, static_cast<std::int32_t>(size.width / ratio),
                                  static_cast<std::int32_t>(size.height / ratio), false);
        } catch (const vanto::CException& error) {
            skinReportError(std::string(Method()) + " - image rescale error: type: " +
                            typeid(error).name() + " text: " + error.getMessage().toStdString());
            picture = nullptr;
        } catch (...) {
            skinReportError(std::string(Method()) + " - could not rescale image - unknow error");
            picture = nullptr;
        }
        if (!picture) {
            loadImageError();
            Refuse();
            return;
        }
    }
    if (!KeepPicture(picture)) {
        loadImageError();
        Refuse();
        return;
    }
    // The path names the working copy and not the chosen file, so the description does not depend
    // on the user's original staying in place.
    m_imagePath = m_workingPath;
    m_noImage = false;
    m_view.ShowBackground(picture);
    m_view.EnablePictureControls(true);
}

bool CSkinEditModel::KeepPicture(const vanto::P<vanto::gui::IImage>& picture) {
    if (m_workingPath.empty()) {
        return false;
    }
    // Written under a new name and renamed: the working file is never half written.
    const fs::path target = fs::u8path(textOf(m_workingPath).toStdString());
    // In the same folder as the target, so the rename stays within one file system.
    const fs::path part = target.parent_path() / ".skinimage-new.png";
    std::error_code failure;
    // The error is not examined here: a folder that could not be created makes the store below
    // fail.
    fs::create_directories(target.parent_path(), failure);
    if (!StoreVantoImage(*picture, vanto::String::fromUTF8Bytes(part.string()))) {
        fs::remove(part, failure);
        return false;
    }
    fs::rename(part, target, failure);
    if (failure) {
        fs::remove(part, failure);
        return false;
    }
    return true;
}

void CSkinEditModel::Reset() {
    // Marks the description as having no picture. Clearing the path in the picture-only variant
    // also makes Accept refuse until another picture is loaded.
    m_noImage = true;
    if (m_variant == ESkinEditVariant::ImageOnly) {
        m_imagePath.clear();
    }
    m_view.ShowBackground(nullptr);
    m_view.EnablePictureControls(false);
}

bool CSkinEditModel::Accept(const std::u16string& name, int colour,
                            const vanto::P<vanto::gui::IImage>& thumbnail, bool showLogo) {
    switch (m_variant) {
        case ESkinEditVariant::ColourOnly: {
            const vanto::String ownName = vanto::lookupText(vanto::String(u"tw.skins.userskin"),
                                                            vanto::String(u"My Own Skin"));
            // This variant ignores the name, thumbnail and logo arguments: the name is the
            // localized default and the picture path is empty.
            m_result = vanto::newObject<CUserSkinInfo>(m_template, ownName, vanto::String(), colour,
                                                       nullptr, 0, true, true);
            return true;
        }
        case ESkinEditVariant::ImageOnly:
            if (m_imagePath.empty()) {
                showSkinDialogMessage(u"CSkinEditDlg.MissingImageError",
                                      u"Please load your own background image.", 0x30);
                return false;
            }
            m_result = vanto::newObject<CUserSkinInfo>(m_template, textOf(name),
                                                       textOf(m_imagePath), m_colour, thumbnail,
                                                       m_position, m_noImage, showLogo);
            return true;
        case ESkinEditVariant::ColourAndImage:
            break;
    }
    m_result = vanto::newObject<CUserSkinInfo>(m_template, textOf(name), textOf(m_imagePath),
                                               colour, thumbnail, m_position, m_noImage, showLogo);
    return true;
}
