#pragma once
// The pages on which the user names a disc image file: the first page of the burn-image
// project, whose path becomes the engine project's disc-image source, and the same page of
// the image-browser project, whose module manager fills and checks the path and chooses the
// pages around it. Both show a caption, a description of the supported formats, the path
// field, a Browse button and the skin's picture, and take a file dropped onto them. Made once
// by the flows and kept by the application. GUI thread.

#include <functional>
#include <string>

#include "kelvad/mainwnd/MainPage.h"

class CImageControl;
class CKelvadApp;
class wxButton;
class wxDropFilesEvent;
class wxStaticText;
class wxTextCtrl;

namespace kelvat {
struct SFileRequest;
}

// The window ids of the pages' controls.
namespace selectimageids {
inline constexpr int kPathLabel = 1101;
inline constexpr int kPath = 1102;
inline constexpr int kBrowse = 1103;
inline constexpr int kDescription = 1104;
inline constexpr int kPicture = 1105;
}  // namespace selectimageids

// What the two pages share: the controls, their texts and layout, Browse and dropped files.
class CSelectImagePageBase : public CMainPage {
public:
    // Asks for the image file; the path, empty when nothing was chosen.
    using FileChooser = std::function<std::u16string(const kelvat::SFileRequest& request)>;

    bool CreatePage(wxWindow* parent) override;
    // The skin's picture of the page, loaded again on skin and colour changes.
    void LoadSkinImages() override;

    // Replaces the module-keyed open dialog of Browse (tests answer it with a path).
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    // The first name of the list that is not empty goes into the path field (a drop onto the
    // page); nothing changes for a list without one.
    void TakeDroppedFiles(const wxArrayString& names);

    wxTextCtrl* GetPathBox() const { return m_path; }
    wxButton* GetBrowseButton() const { return m_browse; }
    wxStaticText* GetPathLabel() const { return m_label; }
    wxStaticText* GetDescription() const { return m_description; }
    CImageControl* GetPicture() const { return m_picture; }

protected:
    // descriptionKey / descriptionEnglish: the text that tells what to choose.
    CSelectImagePageBase(CKelvadApp& app, const char16_t* descriptionKey,
                         const char16_t* descriptionEnglish);

    void OnInitDialog() override;
    CKelvadApp& App() const { return m_app; }
    std::u16string PathText() const;
    void SetPathText(const std::u16string& path);
    // The main window's buttons and help topic of the page (Back as asked; no topic: the
    // help topic is left as it is).
    void ShowPageButtons(bool backEnabled, const char* helpTopic);
    void SkinPage();

private:
    void OnBrowse();
    void OnDropFiles(wxDropFilesEvent& event);

    CKelvadApp& m_app;
    const char16_t* const m_descriptionKey;
    const char16_t* const m_descriptionEnglish;
    FileChooser m_chooser;
    wxStaticText* m_label = nullptr;
    wxStaticText* m_description = nullptr;
    wxTextCtrl* m_path = nullptr;
    wxButton* m_browse = nullptr;
    CImageControl* m_picture = nullptr;
};

// The first page of the burn-image project. It fills its field on each activation (the path
// handed to the application before the project started, else the project's image, else the
// last path used), stores the field in both directions and goes on only with an image the
// engine can read.
class CSelectImagePage : public CSelectImagePageBase {
public:
    explicit CSelectImagePage(CKelvadApp& app);

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    // The chosen image becomes the project's disc-image source (before the project is saved).
    void CommitToProject() override;

protected:
    void OnInitDialog() override;
};

// The select page of the image-browser project: the module manager of the project fills the
// field, decides whether the page may be left and which page follows (through its page
// steps). Without a manager that answers them Next needs an existing file and Back is always
// allowed.
class CManagedSelectImagePage : public CSelectImagePageBase {
public:
    explicit CManagedSelectImagePage(CKelvadApp& app);

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    int GetDefaultNextPage(bool peek) override;
    int GetDefaultPreviousPage() override;

    std::u16string GetImagePath() const { return PathText(); }
    void SetImagePath(const std::u16string& path) { SetPathText(path); }
    // The field is not empty and names something that exists.
    bool ImageFileExists() const;
};
