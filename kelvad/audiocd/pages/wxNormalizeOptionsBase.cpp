/*
 * Builds the dialog's window tree in the constructor and keeps its event bindings for the dialog's
 * lifetime. Sizers are nested from the outside in and handed to the dialog at the end; then
 * connect(true) ties the controls to the private entry points, which forward to the virtual
 * handlers. The destructor runs the same connect with false while the controls still exist.
 * Nothing here stores settings or closes the dialog: the state is in the controls, and a derived
 * class reads and changes it through the protected pointers.
 */
#include "kelvad/audiocd/pages/wxNormalizeOptionsBase.h"

#include <array>

#include <wx/settings.h>
#include <wx/sizer.h>

#include "wxutil/DpiScale.h"
#include "wxutil/LanguageManager.h"

namespace {

// The text is looked up once, when a control is created, so a later change of language does not
// reach controls that already exist.
wxString english(const char* text) {
    return wxString(wxutil::translateEnglishText(text));
}

// Every scroll event of the slider goes to the one volume handler.
constexpr std::array kScrollEvents = {
    &wxEVT_SCROLL_TOP,        &wxEVT_SCROLL_BOTTOM,       &wxEVT_SCROLL_LINEUP,
    &wxEVT_SCROLL_LINEDOWN,   &wxEVT_SCROLL_PAGEUP,       &wxEVT_SCROLL_PAGEDOWN,
    &wxEVT_SCROLL_THUMBTRACK, &wxEVT_SCROLL_THUMBRELEASE, &wxEVT_SCROLL_CHANGED,
};

// The slider's height at 96 DPI.
constexpr int kSliderHeight = 50;

}  // namespace

CwxNormalizeOptionsBase::CwxNormalizeOptionsBase(wxWindow* parent, wxWindowID id,
                                                 const wxString& title, const wxPoint& position,
                                                 const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    // Only the minimum width is set; the height and the maximum stay open. A width of 0 or -1
    // falls back to 548, while 640 makes 640 the minimum.
    SetSizeHints(wxSize(size.GetWidth() > 0 ? size.GetWidth() : 548, -1), wxDefaultSize);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const int border = wxutil::dpiScale(5);

    auto* const top = new wxBoxSizer(wxVERTICAL);
    m_headerPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // The empty sizer gives a derived class a place to add its header content through GetSizer(),
    // which would otherwise return null.
    m_headerPanel->SetSizer(new wxBoxSizer(wxVERTICAL));
    top->Add(m_headerPanel, wxSizerFlags().Expand().Border(wxALL, border));

    auto* const content = new wxBoxSizer(wxVERTICAL);
    auto* const frame = new wxBoxSizer(wxVERTICAL);
    auto* const options = new wxBoxSizer(wxVERTICAL);
    m_normalize = new wxCheckBox(this, wxID_ANY, english("Normalize the volume of all tracks"));
    // SetValue sends no event. connect links no handler to this check box either, so its state has
    // to be read from the control when it is needed.
    m_normalize->SetValue(true);
    options->Add(m_normalize, wxSizerFlags().Border(wxALL, wxutil::dpiScale(10)));

    auto* const indented = new wxBoxSizer(wxVERTICAL);
    m_automatic = new wxCheckBox(this, wxID_ANY, english("Automatic"));
    // A vertical sizer: the check box's own row centres it vertically.
    indented->Add(m_automatic, wxSizerFlags().Border(wxALL, wxutil::dpiScale(10)));

    // Two columns, filled row by row: the slider and the reset button, then the marks and an empty
    // cell. Only column 0 grows, so the marks keep the slider's width and do not run under the
    // button.
    auto* const grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    // One slider step is one whole dB, so a position is the volume itself: the default of 89 lies
    // 17 steps above the minimum and 3 below the maximum.
    m_volume = new wxSlider(this, wxID_ANY, kDefaultVolume, kMinVolume, kMaxVolume,
                            wxDefaultPosition, wxSize(-1, wxutil::dpiScale(kSliderHeight)),
                            wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_BOTH);
    m_volume->SetMaxSize(wxSize(-1, wxutil::dpiScale(kSliderHeight)));
    grid->Add(m_volume, wxSizerFlags(1).Expand().Border(wxALL, border));
    m_resetButton = new wxButton(this, wxID_ANY, english("Reset"));
    grid->Add(m_resetButton, wxSizerFlags().CentreVertical().Border(wxALL, wxutil::dpiScale(15)));

    auto* const labels = new wxBoxSizer(wxHORIZONTAL);
    // The three texts repeat the minimum, default and maximum of the slider as literals. A change
    // to one of those constants needs the matching text changed too.
    m_lowerMark = new wxStaticText(this, wxID_ANY, english("72.0dB"));
    labels->Add(m_lowerMark, wxSizerFlags().Border(wxALL, border));
    // This spacer and the one after the current volume have the same weight and share the free
    // width: 200 spare pixels put 100 on each side of the number.
    labels->AddStretchSpacer();
    m_currentVolume = new wxStaticText(this, wxID_ANY, english("89.0dB"));
    m_currentVolume->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT,
                                    wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    labels->Add(m_currentVolume, wxSizerFlags().Border(wxALL, border));
    labels->AddStretchSpacer();
    m_upperMark = new wxStaticText(this, wxID_ANY, english("92.0dB"));
    labels->Add(m_upperMark, wxSizerFlags().Border(wxALL, border));
    grid->Add(labels, wxSizerFlags().Expand().Border(wxALL, border));
    // Fills the second cell of the second row, beside the marks.
    grid->AddSpacer(0);
    indented->Add(grid, wxSizerFlags(1).Expand().Border(wxALL, border));
    options->Add(indented, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, wxutil::dpiScale(15)));
    frame->Add(options, wxSizerFlags(1).Expand().Border(wxBOTTOM, border));

    m_separator = new wxStaticLine(this, wxID_ANY);
    frame->Add(m_separator, wxSizerFlags().Expand().Border(wxALL, border));
    content->Add(frame, wxSizerFlags(1).Expand().Border(wxALL, border));

    auto* const buttons = new wxBoxSizer(wxHORIZONTAL);
    // The three buttons get generated ids instead of wxID_OK or wxID_CANCEL, so wxDialog's own
    // button handling does not close the dialog for them. Closing is up to OnOK and OnCancel.
    m_helpButton = new wxButton(this, wxID_ANY, english("Help"));
    m_okButton = new wxButton(this, wxID_ANY, english("OK"));
    m_cancelButton = new wxButton(this, wxID_ANY, english("Cancel"));
    buttons->Add(m_helpButton, wxSizerFlags().Border(wxALL, border));
    buttons->AddStretchSpacer();
    buttons->Add(m_okButton, wxSizerFlags().Border(wxALL, border));
    buttons->Add(m_cancelButton, wxSizerFlags().Border(wxALL, border));
    content->Add(buttons, wxSizerFlags().Expand().Border(wxALL, border));
    top->Add(content, wxSizerFlags(1).Expand().Border(wxALL, border));

    SetSizer(top);
    // Layout needs the sizer set just before. Content that a derived constructor adds to the
    // header panel comes later and needs a layout of its own.
    Layout();
    Centre(wxBOTH);
    // Comes last because connect calls through the control pointers, which are null until the
    // controls are created.
    connect(true);
}

CwxNormalizeOptionsBase::~CwxNormalizeOptionsBase() {
    // The child windows are destroyed later, by the wxWidgets base class, so the pointers can
    // still be used here.
    connect(false);
}

// One list serves both directions, because Unbind finds a binding only by the same event type,
// method and sink that Bind was given. A new handler added here is therefore also released.
void CwxNormalizeOptionsBase::connect(bool bind) {
    // The type and method are generic since the events carry different classes: command, scroll
    // and update-UI.
    const auto link = [bind](wxEvtHandler* source, const auto& type, auto method, auto* sink) {
        if (bind) {
            source->Bind(type, method, sink);
        } else {
            source->Unbind(type, method, sink);
        }
    };
    link(m_automatic, wxEVT_CHECKBOX, &CwxNormalizeOptionsBase::automaticClicked, this);
    link(m_automatic, wxEVT_UPDATE_UI, &CwxNormalizeOptionsBase::updateAutomatic, this);
    // One drag can raise several of these types in turn, such as track, release and changed, so
    // OnVolumeScroll has to cope with repeated calls for the same position.
    for (const auto* type : kScrollEvents) {
        link(m_volume, *type, &CwxNormalizeOptionsBase::volumeScroll, this);
    }
    // The size must match the list: with fewer entries than 5 the rest would be null, and link
    // would call through a null pointer.
    for (wxWindow* control : std::array<wxWindow*, 5>{m_volume, m_resetButton, m_lowerMark,
                                                      m_currentVolume, m_upperMark}) {
        link(control, wxEVT_UPDATE_UI, &CwxNormalizeOptionsBase::updateVolume, this);
    }
    link(m_resetButton, wxEVT_BUTTON, &CwxNormalizeOptionsBase::reset, this);
    link(m_helpButton, wxEVT_BUTTON, &CwxNormalizeOptionsBase::help, this);
    link(m_okButton, wxEVT_BUTTON, &CwxNormalizeOptionsBase::ok, this);
    link(m_cancelButton, wxEVT_BUTTON, &CwxNormalizeOptionsBase::cancel, this);
}
