/*
 * Draws the medium panel and its note, and opens their links. An update runs through the panel's
 * model first, then hands the resulting note to the bound note control, and both windows repaint
 * from what they hold. Mouse and cursor handlers ask for the link at the time of the event, so a
 * changed link needs no new binding. Mode and insert purpose must be set before an update, since
 * the setters alone neither read the medium nor repaint.
 */
#include "kelvad/mediainfo/MediaInfoControl.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <functional>
#include <optional>

#include "kelvad/util/ImageConversion.h"
#include "kelvad/util/UtilHost.h"
#include "vanto/core/String.h"
#include "vanto/core/URI.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/win32/Font.h"
#include "vanto/win32/DesktopOpen.h"

namespace kelvat {
namespace {

constexpr const char* kPanelFace = "Arial";
constexpr std::int32_t kPanelFontSize = 14;
// Must stay in descending order: painting takes the first size that fits and falls back to the
// last.
constexpr int kNoteFontSizes[] = {14, 12, 10, 8};
// The note's blue, 0x00EE0000 as the colour reference gives it.
const wxColour kNoteColour(0x00, 0x00, 0xEE);

// The text goes through UTF-8; being passed as a plain pointer, it ends at the first null
// character.
wxString wx(const std::u16string& text) {
    return wxString(vanto::String::copyOf(text.c_str()).toStdString().c_str(), wxConvUTF8);
}

// The lowest byte is red and the third is blue: 0x00EE0000 gives red 0, green 0, blue 0xEE.
wxColour colourOf(std::uint32_t reference) {
    return wxColour(reference & 0xFF, (reference >> 8) & 0xFF, (reference >> 16) & 0xFF);
}

// Without a host there is no value, and the painting code uses its own default colour.
std::optional<std::uint32_t> controlSkinColour(int index) {
    IUtilHost* const host = getUtilHost();
    return host ? host->GetControlSkinColour(index) : std::nullopt;
}

wxFont fontOf(std::int32_t size, bool underline) {
    vanto::gui::win32::SFontRequest request;
    request.face = kPanelFace;
    request.height =
        vanto::gui::win32::characterHeightForSize(size, vanto::gui::win32::displayDpi());
    request.underline = underline;
    return vanto::gui::win32::createFontHandle(request).font;
}

// The hand over a window with a link, the arrow otherwise.
void bindLinkBehaviour(wxWindow& window, const std::function<const std::u16string&()>& link) {
    window.Bind(wxEVT_SET_CURSOR, [link](wxSetCursorEvent& event) {
        if (link().empty()) {
            // Skipping lets the default handling choose the cursor while there is no link.
            event.Skip();
            return;
        }
        event.SetCursor(wxCursor(wxCURSOR_HAND));
    });
    window.Bind(wxEVT_LEFT_UP, [link](wxMouseEvent&) { openMediaInfoLink(link()); });
}

}  // namespace

// An empty, unparsable or throwing address gives false, as does any scheme other than the two
// compared below, such as file.
bool openMediaInfoLink(const std::u16string& link) {
    if (link.empty()) {
        return false;
    }
    vanto::P<vanto::IURI> uri;
    try {
        vanto::newURIFromString(uri, vanto::String::copyOf(link.c_str()));
    } catch (...) {
        return false;
    }
    if (!uri) {
        return false;
    }
    const std::string scheme = uri->getScheme().toStdString();
    if (scheme != "http" && scheme != "https") {
        return false;
    }
    return vanto::win32::openWithDesktop(*uri);
}

CMediaInfoControlBuddy::CMediaInfoControlBuddy(wxWindow* parent, wxWindowID id,
                                               const wxPoint& position, const wxSize& size)
    : wxWindow(parent, id, position, size, wxFULL_REPAINT_ON_RESIZE) {
    // The system does not erase the background in this style, so OnPaint has to fill the whole
    // client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // the caller would hold a reference to a destroyed string.
    bindLinkBehaviour(*this, [this]() -> const std::u16string& { return m_link; });
}

void CMediaInfoControlBuddy::ClearNote() {
    m_text.clear();
    m_link.clear();
    SetLabel(wxString());
    Refresh(true);
}

void CMediaInfoControlBuddy::SetNote(const std::u16string& text, const std::u16string& link) {
    m_text = text;
    m_link = link;
    Refresh(true);
}

// Each size is created once, since a paint may try all of them. References into the map stay valid
// when further sizes are added.
const wxFont& CMediaInfoControlBuddy::FontOfSize(int size) {
    auto found = m_fonts.find(size);
    if (found == m_fonts.end()) {
        found = m_fonts.emplace(size, fontOf(size, true)).first;
    }
    return found->second;
}

void CMediaInfoControlBuddy::OnPaint() {
    wxAutoBufferedPaintDC dc(this);
    const wxRect client = GetClientRect();
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    const wxString text = wx(m_text);
    // Used when no size fits; the text is then clipped. For a width of 200 and text 260, 215 and
    // 180 wide at sizes 14, 12 and 10, the loop stops at 10.
    int size = kNoteFontSizes[std::size(kNoteFontSizes) - 1];
    for (const int candidate : kNoteFontSizes) {
        dc.SetFont(FontOfSize(candidate));
        if (dc.GetMultiLineTextExtent(text).GetWidth() <= client.GetWidth()) {
            size = candidate;
            break;
        }
    }
    dc.SetFont(FontOfSize(size));
    m_paintedSize = size;
    dc.SetTextForeground(kNoteColour);
    wxDCClipper clip(dc, client);
    dc.DrawLabel(text, client, wxALIGN_CENTRE_HORIZONTAL | wxALIGN_CENTRE_VERTICAL);
}

CMediaInfoControl::CMediaInfoControl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                     const wxSize& size)
    : wxWindow(parent, id, position, size, wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    bindLinkBehaviour(*this, [this]() -> const std::u16string& { return m_model.Link(); });
}

// A newly bound note control stays empty until the next UpdateFromMedium, which is what builds and
// passes on a note.
void CMediaInfoControl::SetBuddy(CMediaInfoControlBuddy* buddy) {
    m_buddy = buddy;
    m_model.SetHasBuddy(buddy != nullptr);
    if (m_buddy) {
        m_buddy->ClearNote();
    }
}

void CMediaInfoControl::UpdateFromMedium(vorx::IInterface* medium) {
    SetLabel(wxString());
    // The enabled state is sampled here, so a later change affects the loaded picture only at the
    // next update.
    m_model.UpdateFromMedium(medium, IsEnabled());
    if (m_buddy) {
        const SMediaInfoNote& note = m_model.Note();
        if (note.text.empty()) {
            m_buddy->ClearNote();
        } else {
            m_buddy->SetNote(note.text, note.link);
        }
    }
    Refresh(true);
}

void CMediaInfoControl::OnPaint() {
    wxAutoBufferedPaintDC dc(this);
    const wxRect client = GetClientRect();
    const std::optional<std::uint32_t> back = controlSkinColour(2);
    dc.SetBackground(
        wxBrush(back ? colourOf(*back) : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    if (!IsEnabled()) {
        return;
    }
    const std::optional<std::uint32_t> fore = controlSkinColour(0);
    dc.SetTextForeground(fore ? colourOf(*fore) : *wxBLACK);
    dc.SetFont(fontOf(kPanelFontSize, false));
    // The area left for painting, shrunk from the top by each item. From a height of 100, a line
    // of 20 leaves 80, and a picture of 90 then leaves -10, which ends the loop at the next item.
    wxRect area = client;
    const int indent = vanto::gui::scaleToDpi(5);
    area.x += indent;
    area.width -= indent;
    for (const SMediaInfoPaintItem& item : m_model.PaintItems()) {
        if (area.height <= 0) {
            break;
        }
        // Cuts an item that is too tall or too wide; the clipper lives for one pass, so clip
        // regions do not add up.
        wxDCClipper clip(dc, area);
        if (item.picture) {
            // The pointer is dereferenced, so PaintItems must list a picture item only while the
            // model holds a picture.
            const wxBitmap picture(toWxImage(*m_model.GetPicture()));
            dc.DrawBitmap(picture, area.GetTopLeft(), true);
            area.y += picture.GetHeight();
            area.height -= picture.GetHeight();
            continue;
        }
        const wxString text = wx(item.text);
        const int height = dc.GetMultiLineTextExtent(text).GetHeight();
        dc.DrawLabel(text, area, wxALIGN_LEFT | wxALIGN_TOP);
        area.y += height;
        area.height -= height;
    }
}

}  // namespace kelvat
