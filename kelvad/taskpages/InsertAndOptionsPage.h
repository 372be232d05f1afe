#pragma once
// The page right before a project is written: the writer drive with its medium evaluated, the
// write speed, the number of copies, the engine's on/off options as a strip of toggle buttons
// (or as a summary with the options dialog) and, where offered, writing a disc image file
// instead of a disc. Every option lives in the application's write options object and the copy
// count in the application; the page remembers the options per project type and disc type and
// records them in the run report each time it is left. Made once per flow that needs it and
// kept by the application; a child of the main window's page area. GUI thread, except
// Evaluate, which the evaluation's monitor thread calls.

#include <atomic>
#include <cstdint>

#include <wx/timer.h>

#include "kelvad/mainwnd/DiscImageSwitcher.h"
#include "kelvad/taskpages/InsertPage.h"
#include "kelvad/taskpages/OptionChangedListener.h"
#include "vorx/Interface.h"
#include "vorx/Writer.h"

class COptionsCtrl;
class wxButton;
class wxCheckBox;
class wxSpinCtrl;
class wxStaticBitmap;
class wxStaticBox;

// Control ids of the insert-and-options pages beside the insert pages' own.
namespace optionsids {
inline constexpr int kWriteImage = 1427;
inline constexpr int kDiscNumber = 1185;
inline constexpr int kWarningIcon = 1269;
inline constexpr int kInfoIcon = 1270;
inline constexpr int kWriterFrame = 1139;
inline constexpr int kDiscFrame = 1140;
inline constexpr int kOptionsFrame = 1148;
inline constexpr int kAdvancedOptions = 1129;
inline constexpr int kSummary = 1130;
inline constexpr int kOptionsStrip = 1482;
inline constexpr int kSpeedList = 1134;
inline constexpr int kSpeedLabel = 1453;
inline constexpr int kCopies = 1452;
inline constexpr int kCopiesLabel = 1454;
inline constexpr int kBackupEstimate = 1187;
}  // namespace optionsids

class CInsertAndOptionsPage : public CInsertPage,
                              public IOptionChangedListener,
                              public IImageTargetChoice {
public:
    // mode: the evaluation's task (1 for writing a project); mediaInfoFlags: non-zero shows the
    // medium-information panel; imageOffered: the page offers writing an image file.
    CInsertAndOptionsPage(CKelvadApp& app, std::int32_t mode, std::int32_t mediaInfoFlags,
                          bool imageOffered);
    ~CInsertAndOptionsPage() override;

    // -- Page operations --
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    bool CanGoNext() override;
    // Next needs no medium while an image file is written.
    bool IsMediumOptional() override { return IsWritingToImage(); }

    // -- Evaluation operations --
    void OnStateChanged(bool full) override;
    void SelectDrive() override;
    void GetMediumText(vanto::String& text) override;
    void BuildInsertText() override;
    void Evaluate() override;

    // A toggle of the strip changed its option: that option's setting is stored.
    void OnOptionChanged(std::int32_t option) override;

    // -- Own operations, in their fixed order --
    virtual void UpdateDiscCountInfo();
    // Stores the setting of the option (all six and "Finalize" for option <= 0).
    virtual void SaveOptionSettings(vorx::IOptionsFilter* filter, std::int32_t option);
    // Whether the drive can write a disc type that holds the project.
    virtual bool IsDriveSuitable(vorx::IDrive* drive);
    virtual void UpdateControlStates();
    virtual void OnAdvancedOptions();
    virtual void OnWriteImageClicked();

    bool IsWritingToImage() const { return m_imageOffered && m_imageFileMode.load(); }
    // The flow's switcher asks before the page is left which way Next goes.
    bool IsImageTargetChosen() override { return IsWritingToImage(); }
    bool IsImageFileOffered() const { return m_imageOffered; }

    wxCheckBox* GetImageFileBox() const { return m_writeImage; }
    wxChoice* GetSpeedList() const { return m_speeds; }
    wxSpinCtrl* GetCopiesControl() const { return m_copies; }
    COptionsCtrl* GetOptionsStrip() const { return m_strip; }
    wxButton* GetAdvancedButton() const { return m_advanced; }
    wxStaticText* GetSummaryLabel() const { return m_summary; }
    wxStaticText* GetDiscNumberLabel() const { return m_discNumber; }
    // The copy count typed last is taken now (the copies timer's work).
    void ApplyCopies();

protected:
    void OnInitDialog() override;
    void PlaceInstructionAndPanel() override;
    void AnchorTrayButton() override;
    // Whether the copies controls belong to the page (feature 49, not for backups, disc
    // spanning or a continued disc).
    bool OffersCopies();
    // The copy count into the copies control.
    void SetCopiesPosition();
    void UpdateStatusIcons();
    // The summary of the write options into its field.
    void ShowSummary();
    // The speed list of the medium with the filter's speeds; the write options' speed chosen.
    void FillSpeedCombo();
    void SelectSpeedFromOptions();
    void OnSpeedSelChange();
    // The settings section of the image-file choice.
    vanto::String ImageFileSection() const;

private:
    void OnCopiesChange();
    // The drive row and the instruction in the writer frame; the medium's panel, texts and
    // icons in the disc frame.
    void PlaceDriveRow();
    void PlaceDiscStatus();

    const bool m_imageOffered;
    std::atomic<bool> m_imageFileMode{false};
    // The write speeds of the inserted medium; none until an evaluation fetched them.
    vorx::Ref<vorx::IEnum> m_speedList;
    wxString m_subtitle;
    wxTimer m_copiesTimer;
    wxStaticBox* m_writerFrame = nullptr;
    wxStaticBox* m_discFrame = nullptr;
    wxStaticBox* m_optionsFrame = nullptr;
    wxCheckBox* m_writeImage = nullptr;
    wxStaticText* m_discNumber = nullptr;
    // The disc-number line's text before it is wrapped to the frame's width.
    wxString m_discNumberText;
    wxStaticBitmap* m_warningIcon = nullptr;
    wxStaticBitmap* m_infoIcon = nullptr;
    wxStaticText* m_speedLabel = nullptr;
    wxChoice* m_speeds = nullptr;
    wxStaticText* m_copiesLabel = nullptr;
    wxSpinCtrl* m_copies = nullptr;
    wxButton* m_advanced = nullptr;
    wxStaticText* m_summary = nullptr;
    COptionsCtrl* m_strip = nullptr;
    // A status icon shows beside the medium text.
    bool m_statusIcon = false;
};
