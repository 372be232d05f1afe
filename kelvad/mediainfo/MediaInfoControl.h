#pragma once
// The medium information panel of the insert-disc pages and its note control. The panel
// paints what its model (kelvad/mediainfo/MediaInfoModel.h) holds: the heading, the medium
// picture or M-Disc logo and the lines of disc type, manufacturer data and write speeds; the
// note control under it shows the M-Disc note in blue underlined text fitted to its width.
// Both open their link (http and https only, with the desktop's browser, never through a
// shell) on a click and show the hand cursor while they have one. Child windows of their
// parent (the page); the panel borrows its note control. GUI thread.

#include <map>
#include <string>

#include <wx/font.h>
#include <wx/window.h>

#include "kelvad/mediainfo/MediaInfoModel.h"
#include "vorx/Interface.h"

namespace kelvat {

class CMediaInfoControlBuddy : public wxWindow {
public:
    CMediaInfoControlBuddy(wxWindow* parent, wxWindowID id,
                           const wxPoint& position = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize);

    // Empties text and link and repaints.
    void ClearNote();
    // Shows the text; a click opens the link.
    void SetNote(const std::u16string& text, const std::u16string& link);
    const std::u16string& GetNoteText() const { return m_text; }
    const std::u16string& GetLink() const { return m_link; }
    // The font size (14, 12, 10 or 8) of the last paint; 0 before one.
    int GetPaintedFontSize() const { return m_paintedSize; }

private:
    void OnPaint();
    const wxFont& FontOfSize(int size);

    std::u16string m_text;
    std::u16string m_link;
    std::map<int, wxFont> m_fonts;
    int m_paintedSize = 0;
};

class CMediaInfoControl : public wxWindow {
public:
    CMediaInfoControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize);

    void SetInsertPurpose(std::int32_t purpose) { m_model.SetInsertPurpose(purpose); }
    void SetMode(std::int32_t mode) { m_model.SetMode(mode); }
    // Binds the note control (borrowed; it must outlive the panel or be unbound) and clears it.
    void SetBuddy(CMediaInfoControlBuddy* buddy);
    // Reads the engine's medium object (null: no medium), updates the note control and
    // repaints.
    void UpdateFromMedium(vorx::IInterface* medium);

    const CMediaInfoModel& GetModel() const { return m_model; }

private:
    void OnPaint();

    CMediaInfoModel m_model;
    CMediaInfoControlBuddy* m_buddy = nullptr;
};

// Opens an http or https address with the desktop's browser; other addresses are ignored.
// True when a browser was started.
bool openMediaInfoLink(const std::u16string& link);

}  // namespace kelvat
