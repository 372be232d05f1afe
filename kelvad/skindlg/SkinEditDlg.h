#pragma once
// The own-skin dialogs, all titled "Appearance": CSkinEditDlg (background picture and colour),
// CSkinEditDlgColorOnly and CSkinEditDlgImageOnly. They collect and preview; the appearance
// dialog has the skin manager build the skin from GetResult after OK. Laid out in dialog
// units. GUI thread, modal.

#include <functional>

#include <wx/dialog.h>

#include "kelvad/skindlg/SkinEditModel.h"

class wxButton;
class wxCheckBox;
class wxSlider;
class wxStaticText;
class wxTextCtrl;
class CColorPreviewWnd;
class CImagePreviewWnd;
class CPagebar;
class CTransparentStatic;

class CSkinEditDlgBase : public wxDialog, private ISkinEditView {
public:
    // The page-bar image and overlay of the program's skin, the user skin template and the
    // folder of the working picture; then the controls take their start values.
    void SetTemplate(const vanto::P<vanto::gui::IImage>& image, const vanto::String& overlayPath,
                     const vanto::P<CUserSkinTemplate>& skinTemplate,
                     const std::u16string& workingFolder);
    const vanto::P<CUserSkinInfo>& GetResult() const { return m_model.GetResult(); }
    CSkinEditModel& GetModel() { return m_model; }

    // The picture chooser; the program's open dialog unless one is set (tests).
    void SetImageChooser(std::function<std::u16string()> chooser) {
        m_chooser = std::move(chooser);
    }
    wxSlider* GetColourBar() const { return m_colourBar; }
    wxSlider* GetPositionBar() const { return m_positionBar; }
    wxCheckBox* GetLogoBox() const { return m_logo; }
    wxTextCtrl* GetNameEdit() const { return m_name; }
    CImagePreviewWnd* GetImagePreview() const { return m_imagePreview; }

protected:
    CSkinEditDlgBase(wxWindow* parent, ESkinEditVariant variant);

private:
    std::u16string ChooseImageFile() override;
    void ShowColourStrip(const vanto::P<vanto::gui::IImage>& strip,
                         const std::u16string& overlayPath) override;
    void ShowBackground(const vanto::P<vanto::gui::IImage>& picture) override;
    void EnablePictureControls(bool enable) override;
    void MonitorSize(std::int32_t& width, std::int32_t& height) override;

    void CreateControls();
    void OnOk();
    void OnSlider(wxCommandEvent& event);

    CSkinEditModel m_model;
    CPagebar* m_pageBar = nullptr;
    CTransparentStatic* m_description = nullptr;
    wxStaticText* m_nameLabel = nullptr;
    wxTextCtrl* m_name = nullptr;
    CImagePreviewWnd* m_imagePreview = nullptr;
    wxButton* m_load = nullptr;
    wxButton* m_reset = nullptr;
    wxCheckBox* m_logo = nullptr;
    wxStaticText* m_positionLabel = nullptr;
    wxSlider* m_positionBar = nullptr;
    wxStaticText* m_colourLabel = nullptr;
    CColorPreviewWnd* m_colourPreview = nullptr;
    wxSlider* m_colourBar = nullptr;
    std::function<std::u16string()> m_chooser;
};

class CSkinEditDlg : public CSkinEditDlgBase {
public:
    explicit CSkinEditDlg(wxWindow* parent)
        : CSkinEditDlgBase(parent, ESkinEditVariant::ColourAndImage) {}
};

class CSkinEditDlgColorOnly : public CSkinEditDlgBase {
public:
    explicit CSkinEditDlgColorOnly(wxWindow* parent)
        : CSkinEditDlgBase(parent, ESkinEditVariant::ColourOnly) {}
};

class CSkinEditDlgImageOnly : public CSkinEditDlgBase {
public:
    explicit CSkinEditDlgImageOnly(wxWindow* parent)
        : CSkinEditDlgBase(parent, ESkinEditVariant::ImageOnly) {}
};

// Runs the own-skin editor of the kind (kSkinEditor...) modally; the new skin's description,
// null when cancelled.
vanto::P<CUserSkinInfo> runOwnSkinEditor(wxWindow* parent, int editor,
                                         const vanto::P<vanto::gui::IImage>& background,
                                         const vanto::String& overlayPath,
                                         const vanto::P<CUserSkinTemplate>& skinTemplate,
                                         const std::u16string& workingFolder);
