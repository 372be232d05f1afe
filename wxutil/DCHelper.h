#pragma once

#include <memory>

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace wxutil {

class CDCStyle;
class CDCStyleItem;

// The wx modules' one service for measuring and drawing texts: multi-line blocks (left-aligned
// or centred in a box), a last line shortened with "...", texts wrapped to a width and texts
// whose runs carry their own font, colours and red lines. Measuring without a target uses the
// helper's own memory device context, which keeps the last font applied to it. Every operation
// that takes a font selects it into the device context first unless it is wxNullFont; it stays
// selected. One per process (vanto::globalObject); GUI thread only, no lock. Nothing raises:
// a text that cannot be measured gives zero sizes.
class CDCHelper : public vanto::CObject {
public:
    CDCHelper();
    ~CDCHelper() override;

    // The block's size (widest line, sum of line heights); unless measureOnly each line is
    // drawn centred in the box of boxWidth starting at x.
    wxSize drawTextCentred(wxDC& dc, const wxString& text, int x, int y, int boxWidth,
                           const wxFont& font, bool measureOnly);
    // The block's size; unless measureOnly each line is drawn at x, one under the other.
    wxSize drawText(wxDC& dc, const wxString& text, int x, int y, const wxFont& font,
                    bool measureOnly);
    wxSize measureText(const wxString& text, const wxFont& font);
    // The text with its last line cut to fit maxWidth and marked with "..."; earlier lines
    // stay as they are.
    wxString ellipsize(const wxString& text, int maxWidth, const wxFont& font);
    // The text with line breaks put between words (inside a word only when it is wider than
    // maxWidth on a line of its own) so that no line is wider than maxWidth.
    wxString wrapText(const wxString& text, int maxWidth, const wxFont& font);
    // Draws the text run by run in the style; the size of the area covered.
    wxSize drawStyledText(wxDC& dc, const wxString& text, int x, int y, const CDCStyle& style,
                          bool measureOnly);
    // Draws one piece in the run's font and colours, with its red lines; the device context's
    // colours, background mode and font are put back afterwards.
    wxSize drawStyledRun(wxDC& dc, const wxString& text, int x, int y, const CDCStyleItem& run,
                         bool measureOnly);
    // Replaces the image by a copy resampled (bilinear, alpha included) to the target size.
    void resampleImage(wxImage& image, const wxSize& targetSize);

    wxDC& getMeasuringDC() { return *m_measuringDC; }

private:
    wxBitmap m_measuringBitmap;
    std::unique_ptr<wxMemoryDC> m_measuringDC;
};

// The process-wide helper.
CDCHelper& getDCHelper();

}  // namespace wxutil

template <>
struct vanto::TGlobalObjectCreator<wxutil::CDCHelper> {
    static void create(vanto::P<wxutil::CDCHelper>& out);
};
