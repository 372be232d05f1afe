/*
 * Builds a strip of toggle buttons for the write options that suit the current drive, project and
 * filter. Rebuild clears the strip, fetches options, provider and filter from the app, and places
 * the buttons at a running x position that moves on only when a button was really made. Engine
 * buttons sit in a vector by id, extra ones in a map, and clicks reach both through one handler
 * that looks the id up. Create has to run before Rebuild, since the buttons become child windows
 * of the panel. Option changes are passed on to one listener.
 */
#include "kelvad/taskpages/OptionsCtrl.h"

#include <tinyxml.h>
#include <wx/settings.h>
#include <wx/statline.h>
#include <wx/tglbtn.h>

#include "kelvad/app/DiscSpanning.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/OffscreenPaint.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/taskpages/DiscSpanningSortingToggle.h"
#include "kelvad/taskpages/DiscWriterOptionsToggle.h"
#include "kelvad/taskpages/FinalizeToggle.h"
#include "kelvad/taskpages/OptionsToggleButton.h"
#include "kelvad/taskpages/PlaySoundAfterBurning.h"
#include "kelvad/taskpages/ShutDownAfterBurning.h"
#include "kelvad/taskpages/WriteModeToggle.h"
#include "vanto/gui/DpiScaling.h"
#include "vorx/Drive.h"
#include "vorx/Project.h"

namespace {

using vanto::gui::scaleToDpi;

// The disc type of the medium in the drive; -1 without a drive or a medium.
std::int32_t discTypeIn(vorx::IDrive* drive) {
    const auto device = vorx::query<vorx::IDriveDevice>(drive, vorx::kIdDriveDevice);
    const auto disc = vorx::Ref<vorx::IDisc>::adopt(device ? device->GetDisc() : nullptr);
    const auto info = vorx::query<vorx::IDiscInfo>(disc.get(), vorx::kIdDiscInfo);
    return info ? info->GetDiscType() : -1;
}

// Whether the engine project finalizes whatever the user chooses.
bool projectRequiresFinalizing(vorx::IProject* project) {
    const auto policy =
        vorx::Ref<vorx::IFinalizePolicy>::adopt(project ? project->GetFinalizePolicy() : nullptr);
    return policy && policy->IsFinalizeRequired();
}

// Texts of the plain engine toggles.
struct SOptionButtonText {
    std::int32_t optionId;
    const char* icon;
    const char16_t* titleKey;
    const char16_t* title;
    const char16_t* descriptionKey;
    const char16_t* description;
};

// CreateOptionButton searches these rows by optionId and returns null for an id that is not here,
// so a new plain toggle needs a row as well as its call in Rebuild. The write mode has no row
// because its two buttons are classes of their own.
constexpr SOptionButtonText kOptionButtons[] = {
    {vorx::kOptionSimulate, "icon_simulate", u"CWriteOptionsDlg.Simulation.Title", u"Simulate",
     u"CWriteOptionsDlg.Simulation",
     u"Simulate recording before burning. (This will double the time, use for testing.)"},
    {vorx::kOptionCacheFirst, "icon_cache_data", u"CWriteOptionsDlg.BufferData.Title",
     u"Cache data", u"CWriteOptionsDlg.BufferData",
     u"Copy all data to hard disk image first (slower, but can prevent write errors)"},
    {vorx::kOptionVerify, "icon_verify", u"CWriteOptionsDlg.Verify.Title", u"Verify",
     u"CWriteOptionsDlg.Verify",
     u"Verify written files and folders after recording. (The content of the disc will be "
     u"compared with the original files)"},
    {vorx::kOptionAlwaysFormat, "icon_format_disc", u"CWriteOptionsDlg.Format.Title", u"Format",
     u"CWriteOptionsDlg.Format",
     u"Always format the %MEDIUMTYPE%. (If not checked the %MEDIUMTYPE% will only be formatted "
     u"if necessary)"},
};

}  // namespace

COptionsCtrl::COptionsCtrl(CKelvadApp& app) : m_app(app) {}

COptionsCtrl::COptionsCtrl(CKelvadApp& app, wxWindow* parent, wxWindowID id,
                           const wxPoint& position, const wxSize& size)
    : m_app(app) {
    Create(parent, id, position, size);
}

COptionsCtrl::~COptionsCtrl() {
    Reset();
}

bool COptionsCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                          const wxSize& size) {
    if (!wxPanel::Create(parent, id, position, size, wxTAB_TRAVERSAL | wxBORDER_NONE)) {
        return false;
    }
    // The buttons paint their face in the skin's control colour: the strip is one band of it.
    const std::uint32_t face =
        skinlookup::controlSkinColour(2).value_or(buttonFaceColour()) & 0x00FFFFFFu;
    // Red sits in the low byte: 0x00C0A080 gives red 0x80, green 0xA0 and blue 0xC0.
    SetBackgroundColour(wxColour(face & 0xFF, (face >> 8) & 0xFF, (face >> 16) & 0xFF));
    BindEvents();
    return true;
}

void COptionsCtrl::BindEvents() {
    // Bound once on the panel for the whole id range, since command events of child windows travel
    // up to it. Rebuilt buttons reuse the ids and need no binding of their own.
    Bind(
        wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& event) { OnButtonCommand(event.GetId()); },
        kFirstButtonId, kLastButtonId);
}

void COptionsCtrl::PrepareWindow() {
    SetLabel(wxString());
    Reset();
}

// Shares its name with the wx repaint but throws the buttons away and builds new ones, so pointers
// to buttons do not survive it.
void COptionsCtrl::Refresh() {
    Reset();
    Rebuild();
}

void COptionsCtrl::DestroyButton(COptionsToggleButtonCtrl* button) {
    button->UnsetToolTip();
    button->Destroy();
}

// The buttons were given plain pointers to the options and the provider, so they are destroyed
// before those references go. The lists are cleared along with them, or FindButton would hand out
// destroyed windows. On an empty strip this only restores the starting values.
void COptionsCtrl::Reset() {
    m_toolTipsActive = false;
    for (CDiscWriterOptionsToggleButtonCtrl* const button : m_buttons) {
        DestroyButton(button);
    }
    m_buttons.clear();
    for (const auto& [id, button] : m_extraButtons) {
        DestroyButton(button);
    }
    m_extraButtons.clear();
    for (wxStaticLine* const separator : m_separators) {
        separator->Destroy();
    }
    m_separators.clear();
    m_filter.reset();
    m_provider.reset();
    m_options.reset();
    m_discType = -1;
    m_nextExtraId = kFirstExtraButtonId;
}

bool COptionsCtrl::Rebuild() {
    // Every rebuild starts from nothing, also without a Reset before it.
    Reset();
    EnsureToolTip();
    m_x = scaleToDpi(kMargin);
    m_options = m_app.GetWriteOptions();
    m_provider = m_app.GetOptionsFilterProvider();
    if (m_provider) {
        m_filter = vorx::Ref<vorx::IOptionsFilter>::adopt(m_provider->CreateFilter());
    }
    if (!m_filter) {
        // Having no filter is not an error: the strip stays empty and the result is true all the
        // same.
        return true;
    }
    m_discType = discTypeIn(m_app.GetCurrentDrive().get());
    const std::string skinText = m_app.GetCurrentSkinString();
    if (!skinText.empty()) {
        m_skin = std::make_unique<TiXmlDocument>();
        m_skin->Parse(skinText.c_str(), nullptr, TIXML_ENCODING_UTF8);
        if (m_skin->Error()) {
            m_skin.reset();
        }
    }

    // The order of these calls is the order on screen, from left to right. A button that cannot be
    // made is left out without a gap.
    AddOptionButton(CreateOptionButton(vorx::kOptionSimulate, 1, 0));
    AddOptionButton(CreateOptionButton(vorx::kOptionVerify, 1, 0));
    if (!projectRequiresFinalizing(m_app.GetEngineProject().get())) {
        AddOptionButton(std::make_unique<CFinalizeToggleCtrl>(m_app, nullptr, 0, this));
    }
    AddOptionButton(std::make_unique<CWriteModeToggleCtrl>(m_app, nullptr, 0, this));
    const std::int32_t projectType = m_app.GetProjectType();
    if (projectType != kProjectCopyDisc && projectType != kProjectBurnImage) {
        AddOptionButton(CreateOptionButton(vorx::kOptionCacheFirst, 1, 0));
    }
    AddOptionButton(CreateOptionButton(vorx::kOptionAlwaysFormat, 1, 0));
    AddDiscSpanningButton();
    AddAfterBurningButtons();

    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    SetFont(font);
    for (wxWindow* const child : GetChildren()) {
        child->SetFont(font);
    }
    // The document is lent to the buttons for their creation only; none may use the pointer past
    // this point.
    m_skin.reset();
    return true;
}

void COptionsCtrl::EnsureToolTip() {
    m_toolTipsActive = true;
}

void COptionsCtrl::AddToolTip(COptionsToggleButtonCtrl& button) {
    if (m_toolTipsActive) {
        button.SetToolTip(button.GetToolTipText());
    }
}

std::unique_ptr<CDiscWriterOptionsToggleButtonCtrl> COptionsCtrl::CreateOptionButton(
    std::int32_t optionId, std::int32_t checkedValue, std::int32_t uncheckedValue) {
    for (const SOptionButtonText& text : kOptionButtons) {
        if (text.optionId == optionId) {
            return std::make_unique<CDiscWriterOptionsToggleButtonCtrl>(
                m_app, nullptr, 0,
                lookupOptionText(vanto::String(text.titleKey), vanto::String(text.title)),
                lookupOptionText(vanto::String(text.descriptionKey),
                                 vanto::String(text.description)),
                text.icon, this, optionId, checkedValue, uncheckedValue);
        }
    }
    return nullptr;
}

wxRect COptionsCtrl::NextButtonRect() const {
    const int top = scaleToDpi(kMargin);
    // With a scaled margin of 4, a client height of 60 gives top 4, bottom 56 and height 52. A
    // client height of 6 would give 2 - 4, which the lower bound turns into 0.
    const int bottom = GetClientSize().y - scaleToDpi(kMargin);
    return {m_x, top, scaleToDpi(kButtonWidth), std::max(0, bottom - top)};
}

bool COptionsCtrl::AddOptionButton(std::unique_ptr<CDiscWriterOptionsToggleButtonCtrl> button) {
    // The id is the first one plus the index, so the third button made gets kFirstButtonId + 2 and
    // FindButton can subtract to find it. A refused button uses up no id. Ids beyond
    // kLastEngineButtonId are refused, as FindButton looks those up among the extra buttons.
    const auto id = static_cast<wxWindowID>(kFirstButtonId + m_buttons.size());
    if (!button || id > kLastEngineButtonId) {
        return false;
    }
    const COptionsToggleButtonCtrl* const first = m_buttons.empty() ? nullptr : m_buttons.front();
    if (!button->CreateForOptions(NextButtonRect(), this, id, m_discType, m_options.get(),
                                  m_provider.get(), m_skin.get(), first)) {
        // Without a window the unique_ptr deletes the object on return. With one, Destroy does it,
        // and release keeps the unique_ptr from deleting it a second time.
        if (button->IsCreated()) {
            // A window of wx belongs to its parent, which it leaves when it is destroyed.
            button.release()->Destroy();
        }
        return false;
    }
    m_x += scaleToDpi(kButtonStep);
    AddToolTip(*button);
    // From here on the panel owns the button as its parent; m_buttons only points to it.
    m_buttons.push_back(button.release());
    return true;
}

bool COptionsCtrl::AddExtraButton(std::unique_ptr<COptionsToggleButtonCtrl> button) {
    if (!button || m_nextExtraId > kLastButtonId) {
        return false;
    }
    // The id is used up even if Create fails, unlike an engine button's. Gaps do no harm, because
    // extra buttons are found by id and not by index.
    const wxWindowID id = m_nextExtraId++;
    const COptionsToggleButtonCtrl* const first = m_buttons.empty() ? nullptr : m_buttons.front();
    if (!button->Create(NextButtonRect(), this, id, m_discType, m_skin.get(), first)) {
        if (button->IsCreated()) {
            button.release()->Destroy();
        }
        return false;
    }
    m_x += scaleToDpi(kButtonStep);
    AddToolTip(*button);
    m_extraButtons.emplace(id, button.release());
    return true;
}

void COptionsCtrl::AddSeparator() {
    const int top = scaleToDpi(kMargin);
    // The line runs from the top margin to the lower edge, with no bottom margin: a client height
    // of 60 and a top of 4 give 56. It is at least 1 high.
    auto* const line = new wxStaticLine(
        this, wxID_ANY, wxPoint(m_x, top),
        wxSize(scaleToDpi(kSeparatorWidth), std::max(1, GetClientSize().y - top)), wxLI_VERTICAL);
    m_separators.push_back(line);
    m_x += scaleToDpi(kSeparatorStep);
}

void COptionsCtrl::AddDiscSpanningButton() {
    // Folder splitting belongs to the data projects written over several discs, and only
    // while their manager is there to keep it.
    if (m_app.GetProjectType() != kProjectDiscSpanning) {
        return;
    }
    auto* const manager = dynamic_cast<IDiscSpanningManager*>(m_app.GetDiscSpanningManager().get());
    if (manager == nullptr) {
        return;
    }
    AddSeparator();
    AddExtraButton(
        std::make_unique<CDiscSpanningSortingToggleCtrl>(m_app, nullptr, 0, manager, this));
}

void COptionsCtrl::AddAfterBurningButtons() {
    const bool shutDown = m_app.IsFeatureEnabled(kFeatureShutDownAfterBurn);
    const bool sound = m_app.IsFeatureEnabled(kFeatureSoundAfterBurn);
    if (!shutDown && !sound) {
        return;
    }
    AddSeparator();
    if (shutDown) {
        AddExtraButton(std::make_unique<CShutDownAfterBurningToggleCtrl>(m_app, nullptr, 0));
    }
    if (sound && m_app.CheckAudioDevice(true)) {
        AddExtraButton(std::make_unique<CPlaySoundAfterBurningToggleCtrl>(m_app, nullptr, 0));
    }
}

void COptionsCtrl::OnButtonCommand(wxWindowID id) {
    if (COptionsToggleButtonCtrl* const button = FindButton(id)) {
        button->OnClicked();
    }
}

COptionsToggleButtonCtrl* COptionsCtrl::FindButton(wxWindowID id) const {
    if (id >= kFirstButtonId && id <= kLastEngineButtonId) {
        // With four engine buttons, kFirstButtonId + 3 gives the last one and kFirstButtonId + 4
        // gives null, which OnButtonCommand ignores.
        const auto index = static_cast<std::size_t>(id - kFirstButtonId);
        return index < m_buttons.size() ? m_buttons[index] : nullptr;
    }
    const auto found = m_extraButtons.find(id);
    return found != m_extraButtons.end() ? found->second : nullptr;
}

void COptionsCtrl::OnOptionChanged(std::int32_t optionId) {
    if (m_listener != nullptr) {
        m_listener->OnOptionChanged(optionId);
    }
}

bool COptionsCtrl::QueryInterface(std::int32_t id, void** out) {
    if (id == vorx::kIdInterface || id == vorx::kIdBaseListener ||
        id == vorx::kIdOptionsFilterProviderListener) {
        *out = static_cast<vorx::IOptionsFilterProviderListener*>(this);
        // The caller receives a reference of its own and has to release it. The three ids share
        // one pointer; for any other id out becomes null and no reference is added.
        AddRef();
        return true;
    }
    *out = nullptr;
    return false;
}

void COptionsCtrl::OnFilterChanged(vorx::IOptionsFilterProvider* provider) {
    // The old filter goes first, so with neither an argument nor a stored provider the strip is
    // left without one. Only m_filter is replaced here; the buttons are not rebuilt.
    m_filter.reset();
    vorx::IOptionsFilterProvider* const source = provider != nullptr ? provider : m_provider.get();
    if (source != nullptr) {
        m_filter = vorx::Ref<vorx::IOptionsFilter>::adopt(source->CreateFilter());
    }
}
