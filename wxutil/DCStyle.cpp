/*
 * Keeps a text's style as a chain of runs, each with a start, a length and the attributes set on
 * it. The chain begins as one run from 0 with length -1, which is open to the end. setFont makes a
 * run for its range and insert works it in, splitting the runs it overlaps so that neighbours keep
 * their own attributes.
 */
#include "wxutil/DCStyle.h"

#include <wx/settings.h>

namespace wxutil {

CDCStyleItem::CDCStyleItem(int start, int length)
    : m_start(start),
      m_length(length),
      m_font(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)),
      m_foreground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)),
      m_background(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)) {}

// Flags add up, while font and colours replace the earlier ones. Range and successor stay
// untouched.
void CDCStyleItem::applyFrom(const CDCStyleItem& other) {
    if (other.m_hasFlags) {
        m_flags |= other.m_flags;
        m_hasFlags = true;
    }
    if (other.m_hasFont) {
        m_font = other.m_font;
        m_hasFont = true;
    }
    if (other.m_hasForeground) {
        m_foreground = other.m_foreground;
        m_hasForeground = true;
    }
    if (other.m_hasBackground) {
        m_background = other.m_background;
        m_hasBackground = true;
    }
}

vanto::P<CDCStyleItem> CDCStyleItem::clone() const {
    auto copy = vanto::newObject<CDCStyleItem>(m_start, m_length);
    copy->applyFrom(*this);
    // The copy points to the same successor; the rest of the chain is shared.
    copy->m_next = m_next;
    return copy;
}

CDCStyle::CDCStyle() : m_first(vanto::newObject<CDCStyleItem>(0, -1)) {}

void CDCStyle::setFont(int start, int length, const wxFont& font) {
    auto run = vanto::newObject<CDCStyleItem>(start, length);
    run->m_font = font;
    run->m_hasFont = true;
    m_first = insert(run, m_first);
}

// Inserts the run r into the chain that starts with c; answers the run that takes c's place.
vanto::P<CDCStyleItem> CDCStyle::insert(const vanto::P<CDCStyleItem>& r,
                                        const vanto::P<CDCStyleItem>& c) {
    if (!c || r->m_next) {
        return c;
    }
    const int d = r->m_start;
    const int b = r->m_length;
    const int cs = c->m_start;
    const int cl = c->m_length;
    const bool open = cl == -1;
    const int cEnd = cs + cl;
    if (d == cs && b == cl) {
        c->applyFrom(*r);
        return c;
    }
    // The new run lies inside c: 4 characters from 3 in the open run from 0 give 0 to 3, 3 to 7
    // and an open rest from 7.
    if (cs <= d && d + b >= cs && (open || (d <= cEnd && d + b <= cEnd))) {
        auto p = vanto::newObject<CDCStyleItem>(d, b);
        p->applyFrom(*c);
        p->applyFrom(*r);
        if (open || d + b < cEnd) {
            vanto::P<CDCStyleItem> tail = c->clone();
            tail->m_start = d + b;
            if (!open) {
                tail->m_length = cEnd - (d + b);
            }
            p->m_next = tail;
        } else {
            p->m_next = c->m_next;
        }
        if (d == cs) {
            return p;
        }
        c->m_length = d - cs;
        c->m_next = p;
        return c;
    }
    if (!open && d == cEnd) {
        c->m_next = insert(r, c->m_next);
        return c;
    }
    if (cs <= d && (open || d <= cEnd)) {
        // The new run reaches past c, so it is cut at c's end: for c from 0 to 5, a run of 4 from
        // 3 becomes 2 from 5 and 2 from 3. The far part goes in first, so that splitting c then
        // links to the finished rest.
        vanto::P<CDCStyleItem> beyond = r->clone();
        beyond->m_start = cEnd;
        beyond->m_length = (d + b) - cEnd;
        c->m_next = insert(beyond, c->m_next);
        vanto::P<CDCStyleItem> within = r->clone();
        within->m_length = cEnd - d;
        return insert(within, c);
    }
    c->m_next = insert(r, c->m_next);
    return c;
}

}  // namespace wxutil
