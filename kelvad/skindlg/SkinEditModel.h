#pragma once
// The own-skin dialogs without their windows: the chosen colour (stored at once in
// Skin/"LastSelectedUserColorId"), the background picture loaded, checked for size, fitted to
// the screen and kept as the working file "skinimage.png" in the private temporary folder,
// its position and the logo choice, and the description of the new skin the dialog hands on.
// Three variants: colour and picture, colour only, picture only. GUI thread.

#include <cstdint>
#include <string>

#include "kelvad/skin/UserSkinTemplate.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/Image.h"

enum class ESkinEditVariant { ColourAndImage, ColourOnly, ImageOnly };

// What the model asks of its dialog window.
class ISkinEditView {
public:
    virtual ~ISkinEditView() = default;
    // The picture file the user chose; empty when cancelled.
    virtual std::u16string ChooseImageFile() = 0;
    // The colour preview shows the strip (the template image, tinted or not).
    virtual void ShowColourStrip(const vanto::P<vanto::gui::IImage>& strip,
                                 const std::u16string& overlayPath) = 0;
    // The image preview: the user's picture, or the default start page for null.
    virtual void ShowBackground(const vanto::P<vanto::gui::IImage>& picture) = 0;
    // The controls that need a picture (position; in the picture-only variant also logo
    // and name) are enabled or disabled.
    virtual void EnablePictureControls(bool enable) = 0;
    // The size of the first monitor at 96 DPI.
    virtual void MonitorSize(std::int32_t& width, std::int32_t& height) = 0;
};

class CSkinEditModel {
public:
    CSkinEditModel(ESkinEditVariant variant, ISkinEditView& view);

    ESkinEditVariant GetVariant() const { return m_variant; }
    // The page-bar image and overlay of the program's skin and the user skin template.
    void SetTemplate(const vanto::P<vanto::gui::IImage>& image, const vanto::String& overlayPath,
                     const vanto::P<CUserSkinTemplate>& skinTemplate);
    const vanto::P<vanto::gui::IImage>& GetTemplateImage() const { return m_templateImage; }
    const vanto::String& GetOverlayPath() const { return m_overlayPath; }
    // The working file of the picture ("skinimage.png" in the folder, which ends in "/").
    void SetWorkingFolder(const std::u16string& folder);
    const std::u16string& GetWorkingImagePath() const { return m_workingPath; }

    // The colour track bar's start: the last chosen colour (0 without one).
    int InitialColour() const;
    // The colour bar moved to b (0 untinted, 1-36 hue (b - 1) x 10): shows the strip and
    // stores b, unless b is the stored value and force is off.
    void ColourChanged(int colour, bool force);

    // The Load button: choose, load, check, fit and keep the picture.
    void Load();
    void Reset();
    void SetPosition(int position) { m_position = position; }
    int GetPosition() const { return m_position; }
    bool HasNoImage() const { return m_noImage; }
    const std::u16string& GetImagePath() const { return m_imagePath; }

    // OK with the dialog's values; false keeps the dialog open (no picture in the
    // picture-only variant).
    bool Accept(const std::u16string& name, int colour,
                const vanto::P<vanto::gui::IImage>& thumbnail, bool showLogo);
    // The new skin's description after OK; null before.
    const vanto::P<CUserSkinInfo>& GetResult() const { return m_result; }

private:
    bool LoadPicture(const std::u16string& path, vanto::P<vanto::gui::IImage>& picture);
    bool KeepPicture(const vanto::P<vanto::gui::IImage>& picture);
    void Refuse();
    const char* Method() const;

    ESkinEditVariant m_variant;
    ISkinEditView& m_view;
    vanto::P<vanto::gui::IImage> m_templateImage;
    vanto::String m_overlayPath;
    vanto::P<CUserSkinTemplate> m_template;
    std::u16string m_workingPath;
    std::u16string m_imagePath;
    int m_colour = -1;
    int m_position = 0;
    bool m_noImage = true;
    vanto::P<CUserSkinInfo> m_result;
};

// The smallest picture the dialogs accept, in each direction.
inline constexpr std::int32_t kMinSkinPictureSize = 100;
