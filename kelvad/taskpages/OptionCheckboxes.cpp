/*
 * Ties wx checkboxes to options of the disc writer, so that a tick stands for one of two integer
 * values. The base class only labels, shows and reads a window; the writer class adds the options,
 * the filter and two listener faces. AttachToOptions has to come first: it registers the faces,
 * then Refresh settles a value and writes it back. Apply carries a click into the options, whose
 * notice returns through OnOptionChanged. Two boxes share the write mode, and each recomputes its
 * value pair on such a notice, so that neither wipes out the other's bit.
 */
#include "kelvad/taskpages/OptionCheckboxes.h"

#include <wx/checkbox.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/taskpages/OptionListenerFaces.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace {

// The project type of an audio disc, whose disc-at-once text explains the mode.
constexpr std::int32_t kAudioDiscProjectType = 0;

}  // namespace

// -- COptionCheckboxBase --

COptionCheckboxBase::COptionCheckboxBase(CKelvadApp& app, const char16_t* key,
                                         const char16_t* english, bool expandForMedium)
    : m_app(app),
      m_expandForMedium(expandForMedium),
      m_rawText(vanto::lookupText(vanto::String(key), vanto::String(english))),
      m_text(expandForMedium ? m_app.ExpandString(m_rawText, -1) : m_rawText) {}

bool COptionCheckboxBase::Attach(wxCheckBox* window, std::int32_t discType) {
    BindWindow(window, discType);
    return true;
}

void COptionCheckboxBase::BindWindow(wxCheckBox* window, std::int32_t discType) {
    m_window = window;
    if (m_window == nullptr) {
        return;
    }
    // The medium the window is shown for names itself; the current one stands for an unknown.
    const vanto::String& text = m_expandForMedium && discType >= 0 ? m_rawText : m_text;
    // m_text may already name the current medium, with no placeholder left to expand. A known disc
    // type therefore has to start from m_rawText, or the label would name the wrong medium.
    m_window->SetLabel(wxutil::toWxString(m_app.ExpandString(text, discType)));
    m_window->Show();
}

bool COptionCheckboxBase::IsChecked() const {
    return m_window != nullptr && m_window->GetValue();
}

void COptionCheckboxBase::SetChecked(bool checked) {
    if (m_window != nullptr) {
        // wx sends no checkbox event for SetValue, so showing a value does not come back as a
        // click.
        m_window->SetValue(checked);
    }
}

// -- CDiscWriterOptionCheckbox --

CDiscWriterOptionCheckbox::CDiscWriterOptionCheckbox(CKelvadApp& app, const char16_t* key,
                                                     const char16_t* english, bool expandForMedium,
                                                     std::int32_t option, std::int32_t checked,
                                                     std::int32_t unchecked)
    : COptionCheckboxBase(app, key, english, expandForMedium),
      m_checked(checked),
      m_unchecked(unchecked),
      m_option(option) {}

CDiscWriterOptionCheckbox::~CDiscWriterOptionCheckbox() {
    Detach();
}

// Unregistering needs the provider and the options, so their references are dropped only
// afterwards. The callbacks hold a plain this and are emptied in case the engine keeps a face
// after RemoveListener. With nothing attached this does nothing.
void CDiscWriterOptionCheckbox::Detach() {
    if (m_provider && m_providerListener) {
        m_provider->RemoveListener(m_providerListener.get());
    }
    if (m_options && m_optionsListener) {
        m_options->RemoveListener(m_optionsListener.get());
    }
    if (m_providerListener) {
        m_providerListener->Detach();
    }
    if (m_optionsListener) {
        m_optionsListener->Detach();
    }
    m_providerListener.reset();
    m_optionsListener.reset();
    m_options.reset();
    m_provider.reset();
    m_filter.reset();
}

bool CDiscWriterOptionCheckbox::AttachToOptions(wxCheckBox* window, vorx::IOptions* options,
                                                vorx::IOptionsFilterProvider* provider,
                                                std::int32_t discType) {
    // A second attach starts from nothing; otherwise the earlier faces would stay registered with
    // live callbacks.
    Detach();
    // The window is labelled and shown before the checks below, so it is visible even when the
    // result is false.
    BindWindow(window, discType);
    if (provider != nullptr) {
        m_provider = vorx::Ref<vorx::IOptionsFilterProvider>::share(provider);
        m_providerListener =
            CFilterProviderListenerFace::Create([this](vorx::IOptionsFilterProvider* source) {
                // The window is not refreshed: the owner refreshes what it shows.
                m_filter = vorx::Ref<vorx::IOptionsFilter>::adopt(
                    (source != nullptr ? source : m_provider.get())->CreateFilter());
            });
        m_provider->AddListener(m_providerListener.get());
        m_filter = vorx::Ref<vorx::IOptionsFilter>::adopt(m_provider->CreateFilter());
    }
    if (!m_filter || !IsAvailable() || options == nullptr) {
        return false;
    }
    m_options = vorx::Ref<vorx::IOptions>::share(options);
    m_optionsListener = COptionsListenerFace::Create(
        [this](std::int32_t option, std::int64_t value) { OnOptionChanged(option, value); });
    // Registered before Refresh, so that the value Refresh writes comes back through the face and
    // a write-mode box adapts its pair before its tick is worked out.
    m_options->AddListener(m_optionsListener.get());
    Refresh();
    return true;
}

void CDiscWriterOptionCheckbox::Refresh() {
    if (!m_options) {
        return;
    }
    std::int32_t value = m_options->GetInt(m_option);
    if (!m_options->HasValue(m_option)) {
        std::int32_t filterDefault = 0;
        value = m_filter && m_filter->GetDefaultValue(m_option, &filterDefault) ? filterDefault
                                                                                : m_unchecked;
    }
    // The filter has the last word, over a stored value as well as a default. If it turns a stored
    // 1 into 0, changes becomes true, 0 is written, and a box with the pair 1/0 shows no tick.
    std::int32_t corrected = 0;
    if (m_filter && m_filter->CorrectValue(m_option, value, &corrected)) {
        value = corrected;
    }
    // Has to be worked out before SetInt, after which the stored and the settled value no longer
    // differ.
    const bool changes = !m_options->HasValue(m_option) || m_options->GetInt(m_option) != value;
    m_options->SetInt(m_option, value);
    if (!changes) {
        // The options tell nobody of a value they already hold; the checkboxes that derive
        // their values from it adapt all the same.
        OnOptionChanged(m_option, value);
    }
    // m_checked may have moved since the call began. A finalize box built with 3/1 that meets a
    // stored 2 has changed to 2/0 by now and shows its tick; compared with the old 3 it would not.
    SetChecked(value == m_checked);
    UpdateEnabled();
}

void CDiscWriterOptionCheckbox::OnOptionChanged(std::int32_t, std::int64_t) {}

bool CDiscWriterOptionCheckbox::IsAvailable() const {
    return m_filter && Allows(m_checked) && Allows(m_unchecked);
}

// With the finalize pair at 3/1 a tick writes 3. The notice then moves the write-mode box from 0/1
// to 2/3, so a later tick there writes 2 and finalizing is kept.
void CDiscWriterOptionCheckbox::Apply() {
    if (m_options) {
        m_options->SetInt(m_option, IsChecked() ? m_checked : m_unchecked);
    }
}

bool CDiscWriterOptionCheckbox::IsEnabled() const {
    return GetWindow() != nullptr && GetWindow()->IsEnabled();
}

void CDiscWriterOptionCheckbox::SetValues(std::int32_t checked, std::int32_t unchecked) {
    m_checked = checked;
    m_unchecked = unchecked;
}

bool CDiscWriterOptionCheckbox::Allows(std::int32_t value) const {
    return m_filter && m_filter->IsAllowed(m_option, value);
}

void CDiscWriterOptionCheckbox::UpdateEnabled() {
    if (GetWindow() != nullptr) {
        // For a write-mode box this tests the pair of the current mode. If the filter allows 0, 1
        // and 3, the finalize box is disabled in mode 0, as 2 is missing from its pair 2/0, and
        // enabled in mode 1 with 3/1.
        GetWindow()->Enable(Allows(m_unchecked) && Allows(m_checked));
    }
}

// -- The engine-bound checkboxes --

CSimulateCheckbox::CSimulateCheckbox(CKelvadApp& app)
    : CDiscWriterOptionCheckbox(app, u"CWriteOptionsDlg.Simulation",
                                u"Simulate recording before burning. (This will double the "
                                u"time, use for testing.)",
                                false, vorx::kOptionSimulate, 1, 0) {}

CVerifyCheckbox::CVerifyCheckbox(CKelvadApp& app)
    : CDiscWriterOptionCheckbox(app, u"CWriteOptionsDlg.Verify",
                                u"Verify written files and folders after recording. (The "
                                u"content of the disc will be compared with the original files)",
                                false, vorx::kOptionVerify, 1, 0) {}

CCacheCheckbox::CCacheCheckbox(CKelvadApp& app)
    : CDiscWriterOptionCheckbox(app, u"CWriteOptionsDlg.BufferData",
                                u"Copy all data to hard disk image first (slower, but can "
                                u"prevent write errors)",
                                false, vorx::kOptionCacheFirst, 1, 0) {}

CFormatCheckbox::CFormatCheckbox(CKelvadApp& app)
    : CDiscWriterOptionCheckbox(app, u"CWriteOptionsDlg.Format",
                                u"Always format the %MEDIUMTYPE%. (If not checked the "
                                u"%MEDIUMTYPE% will only be formatted if necessary)",
                                true, vorx::kOptionAlwaysFormat, 1, 0) {}

CWriteModeBitCheckbox::CWriteModeBitCheckbox(CKelvadApp& app, const char16_t* key,
                                             const char16_t* english, std::int32_t bit,
                                             bool checkedSetsBit, std::int32_t checked,
                                             std::int32_t unchecked)
    : CDiscWriterOptionCheckbox(app, key, english, true, vorx::kOptionWriteMode, checked,
                                unchecked),
      m_bit(bit),
      m_checkedSetsBit(checkedSetsBit) {}

std::pair<std::int32_t, std::int32_t> CWriteModeBitCheckbox::ValuesFor(std::int32_t mode) const {
    // Bits outside the two known ones are masked off. For mode 3 the finalize box keeps 1 and gets
    // 3/1; the write-mode box keeps 2 and, as its tick clears the bit, gets 2/3.
    const std::int32_t other =
        mode & (writeoption::kTrackAtOnceBit | writeoption::kFinalizeBit) & ~m_bit;
    if (m_checkedSetsBit) {
        return {other | m_bit, other};
    }
    return {other, other | m_bit};
}

void CWriteModeBitCheckbox::OnOptionChanged(std::int32_t option, std::int64_t value) {
    if (option != GetOptionId()) {
        return;
    }
    // Only the pair and the enabled state follow the notice. The tick can stay, since a click in
    // the other box does not touch this box's bit.
    const auto [checked, unchecked] = ValuesFor(static_cast<std::int32_t>(value));
    SetValues(checked, unchecked);
    UpdateEnabled();
}

bool CWriteModeBitCheckbox::IsAvailable() const {
    // For the finalize box the pairs are 0/2 and 1/3, for the write-mode box 0/1 and 2/3. One
    // complete pair is enough: a filter that allows only 1 and 3 offers finalizing but no choice
    // of write mode.
    const std::int32_t otherBit =
        (writeoption::kTrackAtOnceBit | writeoption::kFinalizeBit) & ~m_bit;
    return (Allows(0) && Allows(m_bit)) || (Allows(otherBit) && Allows(otherBit | m_bit));
}

// Both write-mode boxes start with 1 as their unchecked value. With nothing stored, no filter
// default and no correction they agree on 1 and begin unticked: track at once, not finalized.
CFinalizeCheckbox::CFinalizeCheckbox(CKelvadApp& app)
    : CWriteModeBitCheckbox(app, u"CWriteOptionsDlg.Finalize",
                            u"Finalize the %MEDIUMTYPE%. (After discs have been finalized, they "
                            u"cannot be changed anymore)",
                            writeoption::kFinalizeBit, true, 3, 1) {}

CWriteModeCheckbox::CWriteModeCheckbox(CKelvadApp& app)
    : CWriteModeBitCheckbox(
          app,
          app.GetProjectType() == kAudioDiscProjectType
              ? u"CWriteOptionsDlg.DiscAtOnce.2"
              : u"CWriteOptionsDlg.DiscAtOnce.NoExplaination",
          u"Burn %MEDIUMTYPE% in Disc At Once mode. (Disc will be burned in one go, instead of "
          u"burning each track individually)",
          writeoption::kTrackAtOnceBit, false, 0, 1) {}

// -- The plain checkboxes --

CShutDownAfterBurningCheckbox::CShutDownAfterBurningCheckbox(CKelvadApp& app)
    : COptionCheckboxBase(app, u"COptionsDlg.ShutDownAfterBurn",
                          u"Shut down the computer when burning completed", true) {}

CPlaySoundAfterBurningCheckbox::CPlaySoundAfterBurningCheckbox(CKelvadApp& app)
    : COptionCheckboxBase(app, u"COptionsDlg.PlaySoundAfterBurn",
                          u"Play a sound when burning completed:", true) {}

CDiscSpanningSortingCheckbox::CDiscSpanningSortingCheckbox(CKelvadApp& app)
    : COptionCheckboxBase(app, u"COptionsDlg.CDiscSpanningSortingCheckbox.Text",
                          u"Enable folder splitting (minimizes disc usage)", true) {}
