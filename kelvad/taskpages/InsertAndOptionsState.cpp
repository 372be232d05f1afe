// The insert-and-options page's side of the disc evaluation: the medium judged with the write
// options loaded for its disc type, the speeds it offers, the image-file mode, the copies and
// the controls that follow them.
#include <algorithm>
#include <array>
#include <mutex>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/ResizeToFitButton.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mediainfo/MediaInfoControl.h"
#include "kelvad/taskpages/InsertAndOptionsPage.h"
#include "kelvad/taskpages/InsertAndOptionsRules.h"
#include "kelvad/taskpages/OptionsCtrl.h"
#include "kelvad/taskpages/OptionsDlg.h"
#include "kelvad/taskpages/WriteOptionSettings.h"
#include "kelvad/taskpages/WriteOptionsSummary.h"
#include "kelvad/taskpages/WriteSpeeds.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/Drive.h"
#include "wxutil/WxText.h"

namespace {

// The one-shot wait after the last change of the copies field.
constexpr int kCopiesDelayMs = 250;
constexpr int kDiscTypeCount = 20;

// Takes over the reference CreateFilter returns, so the filter is released with the last Ref.
// Without a provider the Ref is empty, which callers test or pass on as a null pointer.
vorx::Ref<vorx::IOptionsFilter> currentFilter(CKelvadApp& app) {
    const vorx::Ref<vorx::IOptionsFilterProvider> provider = app.GetOptionsFilterProvider();
    return provider ? vorx::Ref<vorx::IOptionsFilter>::adopt(provider->CreateFilter())
                    : vorx::Ref<vorx::IOptionsFilter>();
}

}  // namespace

// Holds m_lock to the end and calls FillSpeedCombo, which takes the same lock again, so the lock
// has to be re-entrant. Image mode leaves early with a forced accepted state; otherwise the base
// class judges the medium first and the speeds, options and controls follow from its result.
void CInsertAndOptionsPage::OnStateChanged(bool full) {
    std::lock_guard guard(m_lock);
    // UpdateControlStates and the code below use the strip and its sibling controls unchecked, so
    // a page without its strip goes to the base handling alone.
    if (!IsCurrentPage() || m_strip == nullptr) {
        CInsertPage::OnStateChanged(full);
        return;
    }
    UpdateControlStates();
    BuildInsertText();
    CMainDlg* const host = GetHost();
    if (IsWritingToImage()) {
        host->EnableButton(wizard::kNext, true);
        // No medium will arrive to be judged, so acceptance is set by hand. The test keeps
        // repeated notifications from restarting the animation.
        if (GetState() != kStateAccepted) {
            SetFullState(kStateAccepted, kStateAccepted);
            StartAnimation();
        }
        UpdateMediumText();
        UpdateTrayState();
        UpdateMediaInfo();
        GetHintLabel()->Hide();
        UpdateStatusIcons();
        ShowSummary();
        return;
    }
    CInsertPage::OnStateChanged(full);
    const vorx::Ref<vorx::IOptionsFilter> filter = currentFilter(App());
    // The list is fetched again on a full change or while there is none; a partial change keeps
    // the one already held.
    if (m_medium && (full || !m_speedList)) {
        // The medium answers the disc information the speeds come from.
        const auto info = vorx::query<vorx::IDiscInfo>(m_medium.get(), vorx::kIdDiscInfo);
        m_speedList =
            info ? vorx::Ref<vorx::IEnum>::adopt(info->GetWriteSpeeds()) : vorx::Ref<vorx::IEnum>();
    }
    const bool accepted = GetState() == kStateAccepted;
    const bool speeds = App().IsFeatureEnabled(optionsrules::kFeatureSpeedAndCopies);
    // Order matters here: the stored options are loaded for the accepted disc type first, then the
    // speed list is filled, and SelectSpeedFromOptions at the end picks the loaded speed from the
    // filled list.
    if (filter && accepted) {
        writeoptions::loadOptionSettings(App(), GetSectionName(), GetDiscType(), filter.get(),
                                         m_speedList.get());
        if (speeds) {
            FillSpeedCombo();
        }
    }
    if (m_strip->IsShown()) {
        m_strip->Refresh();
    } else {
        // Narrows what UpdateControlStates enabled earlier in this call, so it has to stay after
        // it: the button works only with an accepted medium and a filter.
        m_advanced->Enable(accepted && filter);
    }
    wxStaticText* const hint = GetHintLabel();
    if (accepted) {
        // An accepted medium alone is not enough for Next. Without a filter the hint explains, for
        // this disc type, why the page can't be left forward.
        host->EnableButton(wizard::kNext, static_cast<bool>(filter));
        if (!filter) {
            const vanto::String text = App().ExpandString(
                vanto::lookupText(
                    vanto::String(u"CInsertAndOptionsPage.WriterDoesSupportWriteMode"),
                    vanto::String(u"The %MEDIUMTYPE%-Writer doesn't support "
                                  u"writing this %CONTENTTYPE%.")),
                GetDiscType());
            hint->SetLabel(wxutil::toWxString(text));
            hint->Show();
        } else {
            hint->Hide();
        }
    } else {
        hint->Hide();
    }
    UpdateStatusIcons();
    ShowSummary();
    if (speeds) {
        SetCopiesPosition();
        SelectSpeedFromOptions();
    }
}

// Replaces an unsuitable selection before the base class acts on it. The loop runs on after a
// match, so with entry 1 selected and entries 0 and 2 suitable, it sets 0 and then 2, and 2 stays.
void CInsertAndOptionsPage::SelectDrive() {
    wxChoice* const list = GetDriveList();
    const int selected = list != nullptr ? list->GetSelection() : wxNOT_FOUND;
    if (selected != wxNOT_FOUND &&
        !IsDriveSuitable(
            CKelvadApp::GetDriveOfEntry(*list, static_cast<unsigned>(selected)).get())) {
        // The last suitable entry is taken; with none the selection stays.
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            if (IsDriveSuitable(CKelvadApp::GetDriveOfEntry(*list, i).get())) {
                list->SetSelection(static_cast<int>(i));
            }
        }
    }
    CInsertPage::SelectDrive();
}

void CInsertAndOptionsPage::GetMediumText(vanto::String& text) {
    if (IsWritingToImage()) {
        text = vanto::lookupText(vanto::String(u"CInsertAndOptionsPage.CreateImageFile"),
                                 vanto::String(u"An image file will be created."));
        return;
    }
    CInsertPage::GetMediumText(text);
}

void CInsertAndOptionsPage::BuildInsertText() {
    if (IsWritingToImage()) {
        SetInstructionText(vanto::String(u""));
        return;
    }
    CInsertPage::BuildInsertText();
}

// Runs on the monitor thread while the check box changes the mode on the GUI thread, which is why
// the flag is atomic. It is read once here, so a later click doesn't stop an evaluation already
// under way.
void CInsertAndOptionsPage::Evaluate() {
    // No medium is read while an image file is written.
    if (IsWritingToImage()) {
        return;
    }
    CInsertPage::Evaluate();
}

void CInsertAndOptionsPage::OnOptionChanged(std::int32_t option) {
    const vorx::Ref<vorx::IOptionsFilter> filter = currentFilter(App());
    SaveOptionSettings(filter.get(), option);
}

void CInsertAndOptionsPage::SaveOptionSettings(vorx::IOptionsFilter* filter, std::int32_t option) {
    UpdateDiscCountInfo();
    writeoptions::saveOptionSettings(App(), GetSectionName(), GetDiscType(), filter, option);
}

// One disc type is enough, but it has to pass every test: capacity of at least the estimated size,
// writeable in the application, and reported as writable by the drive. Without an image creator
// the size is 0, so a capacity of 0 or more passes. A null drive is unsuitable, which makes
// SelectDrive look for another entry.
bool CInsertAndOptionsPage::IsDriveSuitable(vorx::IDrive* drive) {
    if (drive == nullptr) {
        return false;
    }
    const vorx::Ref<vorx::IDiscImageCreator> creator = App().GetDiscImageCreator();
    const std::int64_t size = creator ? creator->GetEstimatedSize() : 0;
    for (std::int32_t type = 0; type < kDiscTypeCount; ++type) {
        if (App().GetMaximumDiscCapacity(type, -1) < size || !App().IsDiscTypeWriteable(type)) {
            continue;
        }
        std::array<std::uint8_t, vorx::writecaps::kSize> record{};
        if (drive->GetDiscTypeSupport(type, record.data(), record.size()) &&
            record[vorx::writecaps::kWrites] != 0) {
            return true;
        }
    }
    return false;
}

void CInsertAndOptionsPage::UpdateControlStates() {
    const bool boxShown = m_imageOffered && App().IsFeatureEnabled(optionsrules::kFeatureImageFile);
    m_writeImage->Show(boxShown);
    // Controls are disabled only while the box is shown and the mode is on; a mode left on with
    // the box hidden doesn't lock the user out of them.
    const bool enabled = !(m_imageFileMode && boxShown);
    if (App().IsFeatureEnabled(optionsrules::kFeatureSpeedAndCopies)) {
        m_speeds->Enable(enabled);
        m_speedLabel->Enable(enabled);
        if (OffersCopies()) {
            m_copies->Enable(enabled);
            m_copiesLabel->Enable(enabled);
        }
    }
    for (wxWindow* const window :
         {static_cast<wxWindow*>(GetDriveList()), static_cast<wxWindow*>(GetTrayButton()),
          static_cast<wxWindow*>(m_advanced), static_cast<wxWindow*>(m_summary),
          static_cast<wxWindow*>(m_optionsFrame), static_cast<wxWindow*>(m_strip)}) {
        window->Enable(enabled);
    }
    if (App().IsFeatureEnabled(optionsrules::kFeatureOptionsStrip)) {
        m_strip->Show(enabled);
    }
    if (kelvat::CMediaInfoControl* const info = GetMediaInfo()) {
        info->Show(enabled);
        info->Enable(enabled);
    }
}

void CInsertAndOptionsPage::OnAdvancedOptions() {
    vorx::Ref<vorx::IEnum> speeds;
    {
        // The lock covers just the cloning and is released before the modal dialog, which would
        // otherwise block other users of m_lock until it closes. The clone gives the dialog an
        // enumerator of its own, even if m_speedList is replaced meanwhile.
        std::lock_guard guard(m_lock);
        if (m_speedList) {
            speeds = vorx::Ref<vorx::IEnum>::adopt(m_speedList->Clone());
        }
    }
    COptionsDlg dialog(App(), this, speeds);
    speeds.reset();
    // A disc-spanning project's manager keeps its folder splitting.
    dialog.SetFolderSplitting(
        dynamic_cast<IFolderSplitting*>(App().GetDiscSpanningManager().get()));
    dialog.DoModal();
    const vorx::Ref<vorx::IOptionsFilter> filter = dialog.GetFilter();
    // The dialog can change several options at once, so -1 stores the whole set. The strip,
    // summary, copies and speed are then brought back in line with the write options.
    SaveOptionSettings(filter.get(), -1);
    m_strip->Refresh();
    ShowSummary();
    if (App().IsFeatureEnabled(optionsrules::kFeatureSpeedAndCopies)) {
        SetCopiesPosition();
        SelectSpeedFromOptions();
    }
}

// Entering image mode sets one copy. Leaving it resets the state to no medium and asks for a
// recheck, because Evaluate did nothing in the meantime; OnStateChanged then gets full = true, so
// the speeds are fetched anew if a medium is held.
void CInsertAndOptionsPage::OnWriteImageClicked() {
    if (!m_imageOffered) {
        return;
    }
    m_imageFileMode = m_writeImage->GetValue();
    if (m_imageFileMode) {
        App().SetCopyCount(1);
        m_copies->SetValue(1);
        UpdateDiscCountInfo();
    } else {
        SetFullState(kStateNoMedium, kStateNoMedium);
        SetRecheck(true);
    }
    OnStateChanged(!m_imageFileMode);
}

// Starting a running timer restarts it, so typing 1, 12, 125 with less than 250 ms between the
// keys applies just 125.
void CInsertAndOptionsPage::OnCopiesChange() {
    m_copiesTimer.StartOnce(kCopiesDelayMs);
}

// Stopping the timer first keeps a pending wait from applying the count a second time. With 4
// copies written, a typed 2 becomes 5: the application gets 5 if it held another count, and the
// field is corrected from 2 to 5.
void CInsertAndOptionsPage::ApplyCopies() {
    m_copiesTimer.Stop();
    const std::int32_t count =
        optionsrules::ClampCopies(m_copies->GetValue(), App().GetCopiesWritten());
    if (count != App().GetCopyCount()) {
        App().SetCopyCount(count);
        UpdateDiscCountInfo();
        ShowSummary();
    }
    if (m_copies->GetValue() != count) {
        m_copies->SetValue(count);
    }
}

void CInsertAndOptionsPage::SetCopiesPosition() {
    if (!OffersCopies()) {
        return;
    }
    m_copies->SetValue(App().GetCopyCount());
}

// A warning takes precedence, so at most one icon shows. m_statusIcon is set before the layout and
// the medium text are redone, so both run with the new icon state.
void CInsertAndOptionsPage::UpdateStatusIcons() {
    const bool warning = GetWarningKind() != 0;
    const bool info = !warning && GetInfoKind() != 0;
    m_warningIcon->Show(warning);
    m_infoIcon->Show(info);
    m_statusIcon = warning || info;
    PlaceInstructionAndPanel();
    UpdateMediumText();
}

void CInsertAndOptionsPage::ShowSummary() {
    m_summary->SetLabel(
        wxutil::toWxString(writeoptions::buildOptionsSummary(App(), GetDiscType())));
}

// Copies the reference under the lock and fills the control outside its own guard; the copy keeps
// the list alive if m_speedList is replaced. An empty list is passed on as null.
void CInsertAndOptionsPage::FillSpeedCombo() {
    vorx::Ref<vorx::IEnum> speeds;
    {
        std::lock_guard guard(m_lock);
        speeds = m_speedList;
    }
    writeoptions::fillSpeedChoice(App(), *m_speeds, speeds.get());
}

void CInsertAndOptionsPage::SelectSpeedFromOptions() {
    writeoptions::selectSpeedFromOptions(*m_speeds, App().GetWriteOptions().get());
}

// The counterpart of SelectSpeedFromOptions: the choice goes into the application's write options,
// from where later refreshes select it again.
void CInsertAndOptionsPage::OnSpeedSelChange() {
    writeoptions::storeSpeedSelection(*m_speeds, App().GetWriteOptions().get());
}
