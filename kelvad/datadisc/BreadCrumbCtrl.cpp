/*
 * Builds a clickable path bar from a chain of folders and draws it with pictures and fonts read
 * from the skin. SetFolder walks from the given folder up through its parents, so index 0 is the
 * current folder and the last index is the top one; measuring, painting and hit testing depend on
 * that order. Relayout measures the segments and stores the places in m_layout, which the paint
 * and mouse handlers then read, so it has to run after a change of segments, skin or size. A click
 * ends in Choose, which only tells the listener; the bar keeps its segments until SetFolder is
 * called again.
 */
#include "kelvad/datadisc/BreadCrumbCtrl.h"

#include <tinyxml.h>
#include <wx/artprov.h>
#include <wx/dcclient.h>
#include <wx/menu.h>

#include <algorithm>

#include "kelvad/controls/OffscreenPaint.h"
#include "kelvad/controls/PaintedSkinReader.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/skin/SkinXml.h"
#include "kelvad/support/AppServices.h"
#include "vanto/gui/ImagePainter.h"
#include "vanto/gui/win32/DIBDraw.h"
#include "wxutil/WxText.h"

using namespace breadcrumb;

namespace {

// Display names longer than this are cut, with "..." at the end.
constexpr std::size_t kMaxDisplayName = 150;
// Room beside a segment's text when its element gives no margins.
constexpr std::int32_t kTextPadding = 6;

// Counts UTF-16 units, with the dots inside the limit: a name of 150 stays whole, one of 151
// becomes its first 147 units and "...".
std::u16string shortened(const std::u16string& name) {
    if (name.size() <= kMaxDisplayName) {
        return name;
    }
    return name.substr(0, kMaxDisplayName - 3) + u"...";
}

vanto::String text(const std::u16string& value) {
    return vanto::String(value.data(), static_cast<std::int32_t>(value.size()));
}

}  // namespace

CBreadCrumbCtrl::CBreadCrumbCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                 const wxSize& size)
    : wxControl(parent, id, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
    // wxBG_STYLE_PAINT leaves the whole client area to the paint handler. With the empty erase
    // handler below, nothing is drawn ahead of the offscreen picture, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // One slot per element from the start, so indexing by element is valid before a skin is
    // loaded; a null slot means no picture.
    m_images.resize(kElementCount);
    m_menuRunner = [this](wxMenu& menu, const wxPoint& where) {
        // A menu closed without a choice gives wxID_NONE, which is turned into the -1 that
        // MenuRunner promises.
        const int chosen = GetPopupMenuSelectionFromUser(menu, where);
        return chosen == wxID_NONE ? -1 : chosen;
    };
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        Relayout();
        Refresh(false);
    });
    Bind(wxEVT_MOTION, &CBreadCrumbCtrl::OnMouseMove, this);
    Bind(wxEVT_LEAVE_WINDOW, &CBreadCrumbCtrl::OnMouseLeave, this);
    Bind(wxEVT_LEFT_DOWN, &CBreadCrumbCtrl::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CBreadCrumbCtrl::OnLeftUp, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

CBreadCrumbCtrl::~CBreadCrumbCtrl() = default;

// Two attempts, each through LoadSkinFrom, which drops the pictures of the attempt before it, so
// an incomplete current skin leaves none of its pictures among the default ones. The second result
// is not checked: without a usable default skin the bar works with the fallback sizes.
void CBreadCrumbCtrl::LoadSkin(IBreadCrumbCtrlListener* listener) {
    TiXmlDocument document;
    if (loadCurrentSkinDocument(document) &&
        LoadSkinFrom(listener, document.RootElement()->FirstChildElement("breadcrumb"),
                     paintedSkinFolder())) {
        return;
    }
    // The default skin's folder: its images folder without "images/".
    IAppServices* const services = getAppServices();
    std::u16string images = services != nullptr ? services->GetDefaultSkinImagesFolder() : u"";
    const std::u16string tail = u"images/";
    // Only a folder longer than the tail is cut, for example "skins/default/images/" to
    // "skins/default/". The pictures are then looked up below this shortened folder, next to
    // skin.xml.
    if (images.size() > tail.size() &&
        images.compare(images.size() - tail.size(), tail.size(), tail) == 0) {
        images.resize(images.size() - tail.size());
    }
    TiXmlDocument fallback;
    const bool loaded =
        !images.empty() &&
        fallback.LoadFile(
            vanto::String::copyOf((images + u"skin.xml").c_str()).toStdString().c_str(),
            TIXML_ENCODING_UTF8) &&
        fallback.RootElement() != nullptr;
    LoadSkinFrom(listener,
                 loaded ? fallback.RootElement()->FirstChildElement("breadcrumb") : nullptr,
                 vanto::String::copyOf(images.c_str()));
}

// The listener is stored even when the skin fails, so clicks are still reported. One missing
// picture makes the result false, yet the pictures that did load stay in use.
bool CBreadCrumbCtrl::LoadSkinFrom(IBreadCrumbCtrlListener* listener, const TiXmlElement* node,
                                   const vanto::String& folder) {
    m_listener = listener;
    m_skinned = false;
    std::fill(m_images.begin(), m_images.end(), nullptr);
    m_normalColour = 0;
    m_selectedColour = 0;
    if (node != nullptr) {
        m_skinned = true;
        for (int element = 0; element < kElementCount; ++element) {
            auto image = vanto::newObject<CImageObject>();
            image->image =
                loadSkinImageElement(*node, kElementNames[element], folder, &image->margins);
            if (image->image) {
                m_images[static_cast<std::size_t>(element)] = image;
            } else {
                m_skinned = false;
            }
        }
        m_normalFont = createSkinFont(*node, "normalfont", vanto::String(u"Arial"), 12,
                                      m_normalColour, false, false, false, "#000000");
        m_selectedFont = createSkinFont(*node, "selectedfont", vanto::String(u"Arial"), 12,
                                        m_selectedColour, false, false, false, "#000000");
    }
    // Segment widths come from the pictures and fonts, so the old layout no longer fits once these
    // are replaced.
    Relayout();
    Refresh(false);
    return m_skinned;
}

// The layout and the hover state hold segment indexes, so they are reset together with the
// segments; an index left over would point past the empty list. Skin, listener and rebuild count
// stay.
std::int32_t CBreadCrumbCtrl::Clear() {
    const auto removed = static_cast<std::int32_t>(m_segments.size());
    m_segments.clear();
    m_currentFolder = nullptr;
    m_state = SPaintState{};
    m_gapPressed = false;
    m_clickAction = 0;
    m_layout = SLayout{};
    Refresh(false);
    return removed;
}

void CBreadCrumbCtrl::SetFolder(const vanto::P<IBreadCrumbFolder>& folder) {
    if (!folder) {
        Clear();
        return;
    }
    // The front segment is the current folder, so its stored subfolder count is compared with the
    // fresh one. Skipping the rebuild also keeps the hover and pressed state, which Clear would
    // reset.
    if (m_currentFolder && !m_segments.empty() &&
        datadisc::equalNoCase(folder->GetLocation(), m_currentFolder->GetLocation()) &&
        folder->GetSubfolderNames().size() == m_segments.front()->subfolders.size()) {
        return;
    }
    Clear();
    m_currentFolder = folder;
    // For a folder Rock inside Music this pushes Rock, Music and then the top folder, as indexes
    // 0, 1 and 2.
    for (vanto::P<IBreadCrumbFolder> walk = folder; walk;) {
        auto info = vanto::newObject<CDirInfo>();
        info->location = walk->GetLocation();
        info->displayName = shortened(walk->GetName());
        info->subfolders = walk->GetSubfolderNames();
        m_segments.push_back(info);
        vanto::P<IBreadCrumbFolder> parent = walk->GetParent();
        // The top may answer with null, with itself or with another object for the same location.
        // Each has to end the walk, or it would go on adding the same segment for ever.
        if (!parent || parent.get() == walk.get() ||
            datadisc::equalNoCase(parent->GetLocation(), walk->GetLocation())) {
            break;
        }
        walk = parent;
    }
    // The top segment shows a picture instead of a name. The list has at least one entry here,
    // since a null folder returned earlier.
    m_segments.back()->displayName.clear();
    ++m_rebuilds;
    Relayout();
    Refresh(false);
}

// Without a picture an element counts as 16 pixels wide, so the layout still has room to click on.
std::int32_t CBreadCrumbCtrl::ElementWidth(EElement element) const {
    const vanto::P<CImageObject>& image = m_images[static_cast<std::size_t>(element)];
    return image && image->image ? image->image->getSize().width : 16;
}

// The index must be within m_segments. The top segment takes exactly its picture's width, as it
// has no text.
std::int32_t CBreadCrumbCtrl::SegmentTextWidth(std::int32_t index) const {
    const CDirInfo& info = *m_segments[static_cast<std::size_t>(index)];
    const auto count = static_cast<std::int32_t>(m_segments.size());
    if (index == count - 1) {
        return ElementWidth(kFirstFolderNormal);
    }
    // This surface is only for measuring text, so one pixel is enough. The font choice must match
    // the one in OnPaint, or names would not fit their boxes.
    vanto::gui::win32::CDIBDraw measure({1, 1});
    const vanto::P<vanto::gui::IFont>& font = index == 0 ? m_selectedFont : m_normalFont;
    if (font) {
        measure.setFont(font.get());
    }
    const vanto::P<CImageObject>& image = m_images[kFolderNormal];
    // Margins of 5 and 5 give 5 + 5 + 8 = 18 pixels, while 1 and 1 give 10 and are raised to 12. A
    // text of 40 pixels then needs 58 or 52, and never less than the folder picture's width.
    const std::int32_t margins =
        image ? std::max(kTextPadding * 2, image->margins.left + image->margins.right + 8)
              : kTextPadding * 2;
    return std::max(ElementWidth(kFolderNormal),
                    measure.getTextWidth(text(info.displayName)) + margins);
}

void CBreadCrumbCtrl::Relayout() {
    const wxSize client = GetClientSize();
    const vanto::P<CImageObject>& first = m_images[0];
    m_textLeft = first ? first->margins.left : 0;
    m_textWidth = client.x - m_textLeft - (first ? first->margins.right : 0);
    std::vector<SSegmentSize> sizes;
    for (std::size_t index = 0; index < m_segments.size(); ++index) {
        SSegmentSize size;
        size.width = SegmentTextWidth(static_cast<std::int32_t>(index));
        // Only the current folder can lack a gap, when it has no subfolders to offer; every parent
        // keeps one.
        size.hasGap = !(index == 0 && m_segments[index]->subfolders.empty());
        sizes.push_back(size);
    }
    // A bar narrower than the margins would give a negative width: 4 pixels less margins of 5 and
    // 5 is -6, passed on as 0.
    m_layout = layoutSegments(sizes, ElementWidth(kGapNormal), ElementWidth(kBackGapNormal),
                              m_textLeft, std::max(0, m_textWidth));
    for (std::size_t index = 0; index < m_segments.size(); ++index) {
        m_segments[index]->left = m_layout.places[index].left;
        m_segments[index]->width = m_layout.places[index].width;
    }
}

wxSize CBreadCrumbCtrl::DoGetBestSize() const {
    const vanto::P<CImageObject>& background = m_images[0];
    const int height = background && background->image ? background->image->getSize().height : 24;
    return wxSize(200, height);
}

void CBreadCrumbCtrl::OnPaint() {
    paintOffscreen(*this, [this](vanto::gui::win32::CDIBDraw& surface) {
        const wxSize client = GetClientSize();
        vanto::gui::CImagePainter painter;
        surface.setTextColor(vanto::CColor(0x00FFFFFFu));
        surface.fillRect({0, 0, client.x, client.y});
        // An element without a picture is left out, so an incomplete skin still shows the folder
        // names.
        const auto nine = [&](EElement element, const vanto::CRect& target) {
            const vanto::P<CImageObject>& image = m_images[static_cast<std::size_t>(element)];
            if (image && image->image) {
                const SSkinMargins& m = image->margins;
                painter.drawNinePatch(surface, target, *image->image,
                                      {m.left, m.top, m.right, m.bottom});
            }
        };
        // The picture's own height, cut to the bar's. Callers centre it: 24 pixels in a bar of 30
        // start at 3.
        const auto height = [&](EElement element) {
            const vanto::P<CImageObject>& image = m_images[static_cast<std::size_t>(element)];
            return image && image->image ? std::min(client.y, image->image->getSize().height)
                                         : client.y;
        };
        nine(backgroundElement(m_state), {0, 0, client.x, client.y});
        const auto count = static_cast<std::int32_t>(m_segments.size());
        const std::int32_t gapWidth = ElementWidth(kGapNormal);
        if (m_layout.backGap) {
            const EElement element = gapElement(m_state, m_layout.backGapSegment, true);
            const std::int32_t h = height(element);
            nine(element,
                 {m_layout.backGapLeft, (client.y - h) / 2, ElementWidth(kBackGapNormal), h});
        }
        for (std::int32_t index = 0; index < count; ++index) {
            const SSegmentPlace& place = m_layout.places[static_cast<std::size_t>(index)];
            // A negative left marks a segment that did not fit and is hidden; its gap is skipped
            // with it.
            if (place.left < 0) {
                continue;
            }
            const CDirInfo& info = *m_segments[static_cast<std::size_t>(index)];
            const EElement element = folderElement(m_state, index, count, !info.subfolders.empty());
            const std::int32_t h = height(element);
            const vanto::CRect box{place.left, (client.y - h) / 2, place.width, h};
            nine(element, box);
            if (!info.displayName.empty()) {
                const vanto::P<vanto::gui::IFont>& font =
                    index == 0 ? m_selectedFont : m_normalFont;
                if (font) {
                    surface.setFont(font.get());
                }
                surface.setTextColor(vanto::CColor(index == 0 ? m_selectedColour : m_normalColour));
                surface.drawTextAligned(box, text(info.displayName), 0.5, 0.5, true);
            }
            if (place.gapLeft >= 0) {
                const EElement gap = gapElement(m_state, index, false);
                const std::int32_t gh = height(gap);
                nine(gap, {place.gapLeft, (client.y - gh) / 2, gapWidth, gh});
            }
        }
    });
}

// The press and release handlers call this first, so they act on the position of their own event
// rather than on the last move. A negative hover index means nothing of that kind is under the
// mouse.
void CBreadCrumbCtrl::OnMouseMove(wxMouseEvent& event) {
    m_state.mouseInside = true;
    const SHit hit =
        hitTest(m_layout, ElementWidth(kGapNormal), ElementWidth(kBackGapNormal), event.GetX());
    if (hit.folder != m_state.hoverFolder || hit.gap != m_state.hoverGap) {
        m_state.hoverFolder = hit.folder;
        m_state.hoverGap = hit.gap;
    }
    Refresh(false);
    event.Skip();
}

void CBreadCrumbCtrl::OnMouseLeave(wxMouseEvent& event) {
    // The pressed look goes, but m_clickAction stays: after leaving with the button down and
    // coming back, the release still counts as a click.
    m_state = SPaintState{};
    m_gapPressed = false;
    Refresh(false);
    event.Skip();
}

void CBreadCrumbCtrl::OnLeftDown(wxMouseEvent& event) {
    OnMouseMove(event);
    // The codes are 1 for a press on a gap, 3 for a press on a segment, 2 and 4 for the matching
    // releases, and 0 for none. A gap wins over a segment.
    m_clickAction = m_state.hoverGap >= 0 ? 1 : (m_state.hoverFolder >= 0 ? 3 : 0);
    m_state.pressed = m_clickAction == 1;
    m_gapPressed = m_clickAction == 3;
    // A pressed segment draws as pressed too.
    m_state.pressed = m_clickAction != 0;
    Refresh(false);
}

// The place of the release decides, not that of the press: pressing a segment and letting go over
// a gap opens the gap's menu.
void CBreadCrumbCtrl::OnLeftUp(wxMouseEvent& event) {
    OnMouseMove(event);
    const bool wasDown = m_clickAction != 0;
    m_clickAction = m_state.hoverGap >= 0 ? 2 : (m_state.hoverFolder >= 0 ? 4 : 0);
    // A release whose press did not hit a segment or gap here does nothing.
    if (!wasDown) {
        m_clickAction = 0;
    }
    const std::int32_t action = m_clickAction;
    if (action == 2) {
        // hoverGap is at least 0 here, so the larger of the two is a usable index even when
        // hoverFolder is negative.
        OpenGapMenu(std::max(m_state.hoverFolder, m_state.hoverGap));
    } else if (action == 4 && m_state.hoverFolder >= 0 &&
               m_state.hoverFolder < static_cast<std::int32_t>(m_segments.size())) {
        Choose(m_segments[static_cast<std::size_t>(m_state.hoverFolder)]->location);
    }
    m_state.pressed = false;
    m_gapPressed = false;
    m_clickAction = 0;
    Refresh(false);
}

std::unique_ptr<wxMenu> CBreadCrumbCtrl::MakeGapMenu(std::int32_t index) const {
    if (index < 0 || index >= static_cast<std::int32_t>(m_segments.size())) {
        return nullptr;
    }
    auto menu = std::make_unique<wxMenu>();
    const wxBitmap folder = wxArtProvider::GetBitmap(wxART_FOLDER, wxART_MENU);
    const CDirInfo& info = *m_segments[static_cast<std::size_t>(index)];
    for (std::size_t i = 0; i < info.subfolders.size(); ++i) {
        // Ids follow the order of the subfolders, which lets OpenGapMenu turn a choice back into a
        // position. The bitmap is set before Append, and the menu owns the item from then on.
        auto* const item = new wxMenuItem(menu.get(), kFirstMenuId + static_cast<int>(i),
                                          wxutil::toWxString(text(info.subfolders[i])));
        if (folder.IsOk()) {
            item->SetBitmap(folder);
        }
        menu->Append(item);
    }
    return menu;
}

void CBreadCrumbCtrl::OpenGapMenu(std::int32_t index) {
    std::unique_ptr<wxMenu> menu = MakeGapMenu(index);
    if (!menu || menu->GetMenuItemCount() == 0) {
        return;
    }
    const CDirInfo& info = *m_segments[static_cast<std::size_t>(index)];
    // Below the segment, at its right end; the back gap's menu opens at the left edge.
    const std::int32_t x = info.left >= 0 ? info.left + info.width : m_layout.backGapLeft;
    const int chosen = m_menuRunner(*menu, wxPoint(std::max(0, x), GetClientSize().y));
    // Id 1002 is position 2. The -1 of a closed menu becomes -1001 and is dropped by the range
    // check.
    const int position = chosen - kFirstMenuId;
    if (position < 0 || position >= static_cast<int>(info.subfolders.size())) {
        return;
    }
    // Locations end with a backslash, so the name can simply be added: the top's empty location
    // and "Music" give "Music\", and from there "Rock" gives "Music\Rock\" in turn.
    Choose(info.location + info.subfolders[static_cast<std::size_t>(position)] + u"\\");
}

void CBreadCrumbCtrl::Choose(const std::u16string& location) {
    if (m_currentFolder && datadisc::equalNoCase(location, m_currentFolder->GetLocation())) {
        return;
    }
    if (m_listener != nullptr) {
        m_listener->OnBreadCrumbFolderChosen(location);
    }
}
