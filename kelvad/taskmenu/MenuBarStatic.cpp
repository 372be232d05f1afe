/*
 * Reserves space on a page for menus and manages the host windows that display them. The hosts are
 * created on the first menu, as children of the placeholder's parent, so they do not move, resize
 * or hide with the placeholder by themselves; the methods and event handlers here pass those
 * changes on. The two classes work in opposite directions: CMenuBarStatic shrinks or grows to
 * match its host, whereas CMenuBarStaticEx keeps its own rectangle and arranges up to two hosts
 * within it.
 */
#include "kelvad/taskmenu/MenuBarStatic.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/taskmenu/MenuBarParent.h"

namespace {

// Placeholders paint nothing of their own.
void validateOnly(wxWindow& window) {
    // Constructing the paint DC marks the area as painted; without it Windows would keep sending
    // paint messages.
    window.Bind(wxEVT_PAINT, [&window](wxPaintEvent&) { wxPaintDC dc(&window); });
    window.Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

}  // namespace

wxRect menuHostArea(const wxWindow& placeholder) {
    // GetMetric returns -1 for a metric the platform does not have, hence the clamp to 0. With a
    // border of 1, a 200 by 100 placeholder at (10, 10) gives a 196 by 96 area at (12, 12).
    const int border = std::max(0, wxSystemSettings::GetMetric(wxSYS_BORDER_X, &placeholder));
    return placeholder.GetRect().Deflate(border + 1);
}

CMenuBarStatic::CMenuBarStatic(wxWindow* parent, int id, const wxRect& rect, CAnchorLayout* layout)
    : wxWindow(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE), m_layout(layout) {
    validateOnly(*this);
    Bind(wxEVT_SHOW, &CMenuBarStatic::OnShow, this);
}

void CMenuBarStatic::SetMenu(IMenuDescriptor* description, std::int32_t anchorFlags,
                             wxWindow* submenuParent, const diraredezu4::SImageMargins& margins) {
    // The emptied host is kept, and the next non-null description reuses it.
    if (!description) {
        if (m_host) {
            if (m_layout) {
                m_layout->RemoveWindow(m_host);
            }
            m_host->SetMenu(nullptr, submenuParent, margins);
        }
        return;
    }
    if (m_host) {
        m_host->SetMenu(description, submenuParent, margins);
        FitAroundHost();
        if (m_layout) {
            m_layout->RemoveWindow(m_host);
        }
    } else {
        m_host = new CMenuBarParent(GetParent(), menuHostArea(*this));
        m_host->SetMenu(description, submenuParent, margins);
        FitAroundHost();
        // A host starts hidden, so one made while the placeholder is already visible has to be
        // shown here.
        m_host->Show(IsShown());
    }
    // Registration comes after SetMenu because that call changes the host's height to the menu's.
    if (m_layout) {
        m_layout->AddWindow(m_host, anchorFlags | anchor::kCurrentCoordinates);
    }
}

void CMenuBarStatic::FitAroundHost() {
    // Works back from the host's rectangle to the outer rectangle whose client area would coincide
    // with it. When there is no frame, origin and frame are zero and the placeholder takes exactly
    // the host's rectangle.
    const wxPoint origin = GetClientAreaOrigin();
    const wxSize frame = GetSize() - GetClientSize();
    const wxRect host = m_host->GetRect();
    SetSize(host.x - origin.x, host.y - origin.y, host.width + frame.x, host.height + frame.y);
}

bool CMenuBarStatic::Show(bool show) {
    const bool changed = wxWindow::Show(show);
    if (m_host) {
        m_host->Show(IsShown());
    }
    return changed;
}

void CMenuBarStatic::OnShow(wxShowEvent& event) {
    if (m_host && m_host->GetHostedMenu()) {
        m_host->Show(event.IsShown());
    }
    event.Skip();
}

CMenuBarStaticEx::CMenuBarStaticEx(wxWindow* parent, int id, const wxRect& rect)
    : wxWindow(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE) {
    validateOnly(*this);
    Bind(wxEVT_SHOW, &CMenuBarStaticEx::OnShow, this);
    // A resize can alter the menus' preferred sizes, so hosts are resized too; a plain move just
    // shifts them.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        ArrangeHosts(true);
        event.Skip();
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        ArrangeHosts(false);
        event.Skip();
    });
}

void CMenuBarStaticEx::SetMenus(IMenuDescriptor* first, IMenuDescriptor* second,
                                wxWindow* submenuParent,
                                const diraredezu4::SImageMargins& margins) {
    // Recorded per slot because a host outlives its menu: ArrangeHosts and OnShow skip a slot
    // whose host exists but has no description.
    m_hasMenu[0] = first != nullptr;
    m_hasMenu[1] = second != nullptr;
    const wxRect area = menuHostArea(*this);
    wxRect areas[2] = {area, area};
    if (first && second) {
        // The second half takes the odd pixel, so a width of 101 splits into 50 and 51 without a
        // gap.
        const int half = area.width >> 1;
        areas[0].width = half;
        areas[1].x = area.x + half;
        areas[1].width = area.width - half;
    }
    IMenuDescriptor* const descriptions[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        // An existing host gets the new description even when it is null, which empties it. A slot
        // with neither host nor description is left alone.
        if (!descriptions[i] || m_hosts[i]) {
            if (m_hosts[i]) {
                m_hosts[i]->SetMenu(descriptions[i], submenuParent, margins, areas[i].GetSize());
            }
            continue;
        }
        m_hosts[i] = new CMenuBarParentEx(GetParent(), areas[i]);
        m_hosts[i]->SetMenu(descriptions[i], submenuParent, margins, areas[i].GetSize());
        m_hosts[i]->Show(IsShown());
    }
    ArrangeHosts(true);
}

void CMenuBarStaticEx::ArrangeHosts(bool resize) {
    const wxRect r = GetRect();
    const auto place = [resize](CMenuBarParentEx& host, int x, int y, int width, int height) {
        if (resize) {
            host.SetSize(x, y, width, height);
        } else {
            host.Move(x, y);
        }
    };
    const bool first = m_hosts[0] && m_hasMenu[0];
    const bool second = m_hosts[1] && m_hasMenu[1];
    if (first && second) {
        std::int32_t w1 = 0;
        std::int32_t w2 = 0;
        const std::int32_t h1 = m_hosts[0]->GetPreferredHeight(r.width >> 1, &w1);
        const std::int32_t h2 = m_hosts[1]->GetPreferredHeight(r.width >> 1, &w2);
        // Both hosts share one top edge, set by the taller menu: heights of 60 and 80 in a
        // placeholder 100 high put both 10 pixels below its top.
        const int y = r.y + ((r.height - std::max(h1, h2)) >> 1);
        int x1 = r.x + (r.width >> 1) - w1;
        int x2 = r.x + (r.width >> 1);
        // With two positive widths the pair is centred as one block: in a width of 400, menus of
        // 120 and 160 start at offsets 60 and 180. Otherwise the hosts meet at the middle line.
        if (w1 > 0 && w2 > 0) {
            x1 = r.x + ((r.width - w1 - w2) >> 1);
            x2 = x1 + w1;
        }
        place(*m_hosts[0], x1, y, w1, h1);
        place(*m_hosts[1], x2, y, w2, h2);
        return;
    }
    CMenuBarParentEx* const host = first ? m_hosts[0] : second ? m_hosts[1] : nullptr;
    if (!host) {
        return;
    }
    std::int32_t w = 0;
    const std::int32_t h = host->GetPreferredHeight(r.width, &w);
    // A positive width is centred, so 300 in 400 starts at offset 50. For other widths the
    // position is counted back from the right edge; GetRight is the last pixel inside, hence the +
    // 1.
    const int x = w > 0 ? r.x + ((r.width - w) >> 1) : r.GetRight() + 1 - w;
    place(*host, x, r.y + ((r.height - h) >> 1), w, h);
}

bool CMenuBarStaticEx::Show(bool show) {
    const bool changed = wxWindow::Show(show);
    for (CMenuBarParentEx* const host : m_hosts) {
        if (host) {
            host->Show(IsShown());
        }
    }
    return changed;
}

void CMenuBarStaticEx::OnShow(wxShowEvent& event) {
    for (int i = 0; i < 2; ++i) {
        if (m_hosts[i] && m_hasMenu[i]) {
            m_hosts[i]->Show(event.IsShown());
        }
    }
    event.Skip();
}
