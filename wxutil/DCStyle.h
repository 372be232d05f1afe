#pragma once

#include <wx/colour.h>
#include <wx/font.h>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace wxutil {

// One run of a text style: the characters start ... start + length - 1 (length -1: to the end
// of the text) with the attributes that are set for them (font, colours, line flags: bit 0 a
// red line under the run, bit 1 a red line through it). Runs are chained through next and
// shared by reference pointers. GUI thread.
class CDCStyleItem : public vanto::CObject {
public:
    CDCStyleItem(int start, int length);

    wxFont getFont() const { return m_font; }
    wxColour getForeground() const { return m_foreground; }
    wxColour getBackground() const { return m_background; }

    // Takes every attribute set in the other run (flags are combined).
    void applyFrom(const CDCStyleItem& other);
    // A new run of the same range and next run, with copies of the attributes that are set.
    vanto::P<CDCStyleItem> clone() const;
    void setNext(const vanto::P<CDCStyleItem>& item) { m_next = item; }

    int m_flags = 0;
    bool m_hasFlags = false;
    int m_start = 0;
    int m_length = -1;
    wxFont m_font;
    bool m_hasFont = false;
    wxColour m_foreground;
    bool m_hasForeground = false;
    wxColour m_background;
    bool m_hasBackground = false;
    vanto::P<CDCStyleItem> m_next;
};

// The style of a text whose ranges carry different attributes: a chain of runs ordered by
// start, without overlaps, covering the text from 0 with an open-ended last run. GUI thread.
class CDCStyle : public vanto::CObject {
public:
    CDCStyle();

    // Gives the characters start ... start + length - 1 the font.
    void setFont(int start, int length, const wxFont& font);
    const vanto::P<CDCStyleItem>& getFirstRun() const { return m_first; }

private:
    static vanto::P<CDCStyleItem> insert(const vanto::P<CDCStyleItem>& run,
                                         const vanto::P<CDCStyleItem>& chain);

    vanto::P<CDCStyleItem> m_first;
};

}  // namespace wxutil
