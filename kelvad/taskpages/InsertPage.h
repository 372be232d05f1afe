#pragma once
// The insert-disc page of the page flows: the source disc of a copy, an image, a modified copy,
// an audio CD or a continued disc, and the base of the copy, erase and finalize insert pages
// and of the insert-and-options pages. It shows what to insert above the drive list and the
// tray button, the evaluation's animation with the medium text under it and, when made with
// it, the medium-information panel on the right. Each activation fills the drive list and
// starts watching; leaving stops it and empties the list. Only the current page of the main
// window reacts to the evaluation, and Next is enabled only while the medium is accepted.
// Made once by the flow and kept by the application; a child of the main window's page area.
// GUI thread.

#include <cstdint>

#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/taskpages/InsertDiscWindow.h"

class CAnimation;
class CWindowMessageEvent;
class wxStaticText;

namespace kelvat {
class CMediaInfoControl;
}

class CInsertPage : public CMainPage, public CInsertDiscWindow {
public:
    CInsertPage(CKelvadApp& app, std::int32_t kind, bool showMediaInfo);
    ~CInsertPage() override;

    bool CreatePage(wxWindow* parent) override;
    // The page's host is the main window (the evaluation's host is the application).
    using CMainPage::GetHost;

    // -- Page operations --
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    bool CanGoNext() override;
    void LoadSkinImages() override;

    // -- Evaluation operations --
    // Shown in the instruction text and kept by the evaluation.
    void SetInstructionText(const vanto::String& text) override;
    void ShowAnimation(bool show) override;
    void StartAnimation() override;
    void StopAnimation() override;
    void OnStateChanged(bool full) override;
    void SelectDrive() override;
    void UpdateTrayState() override;

    // -- Own operations --
    // Whether Next may go on without an accepted medium (false here).
    virtual bool IsMediumOptional() { return false; }
    // The medium-information panel shows the evaluated medium.
    virtual void UpdateMediaInfo();
    // The application forgets the drive this page chose for its kind.
    virtual void ResetDriveSelection();
    // The tray button, after its size changed, is laid out again from where it is now.
    virtual void AnchorTrayButton();
    // The medium text with the warning or else the information line.
    void UpdateMediumText();

    wxChoice* GetDriveList() const { return m_drives; }
    CResizeToFitButton* GetTrayButton() const { return m_tray; }
    wxStaticText* GetInstructionLabel() const { return m_instruction; }
    wxStaticText* GetMediumLabel() const { return m_mediumText; }
    CAnimation* GetAnimation() const { return m_animation; }
    kelvat::CMediaInfoControl* GetMediaInfo() const { return m_mediaInfo; }
    // The hint line under the medium text (hidden unless a page shows a note there).
    wxStaticText* GetHintLabel() const { return m_boldNote; }

protected:
    void OnInitDialog() override;
    // Whether this page is the main window's current page.
    bool IsCurrentPage();
    // The page's template rectangle of the column at y (dialog units) with the height.
    wxRect ColumnRect(int y, int height) const;
    // Where a subclass puts its box: the row between the drive row and the medium text.
    static constexpr int kBoxRowY = 74;
    // After each resize: the instruction centred above the drive list and the
    // medium-information panel right of the animation.
    virtual void PlaceInstructionAndPanel();

private:
    void OnWindowMessage(CWindowMessageEvent& event);
    void OnPageSize(wxSizeEvent& event);
    void TellAppAboutMedium(bool accepted);

    const bool m_showMediaInfo;
    wxStaticText* m_instruction = nullptr;
    wxChoice* m_drives = nullptr;
    CResizeToFitButton* m_tray = nullptr;
    CAnimation* m_animation = nullptr;
    wxStaticText* m_mediumText = nullptr;
    wxStaticText* m_boldNote = nullptr;
    kelvat::CMediaInfoControl* m_mediaInfo = nullptr;
};
