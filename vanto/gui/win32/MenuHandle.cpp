/*
 * Edits and queries native menu entries by position, giving menu bars and menus one set of
 * functions. Each call works on the live wx objects and keeps no state of its own. Bar entries are
 * top-level menus handled by index, while menu entries are looked up as items first, and a failed
 * lookup ends the call without a change. Where GTK cannot alter an existing item, the item is
 * replaced at its position, so item pointers must not be kept across calls. The last function
 * converts premultiplied pixels for use as wx bitmaps.
 */
#include "vanto/gui/win32/MenuHandle.h"

#include <wx/image.h>
#include <wx/menu.h>

#include <algorithm>

#include "vanto/gui/win32/Win32Bitmap.h"
#include "vanto/gui/win32/WxConversions.h"

namespace vanto::gui::win32 {

namespace {

bool inRange(std::int32_t position, std::int32_t count) {
    return position >= 0 && position < count;
}

// The insertion place: a position past the end appends.
size_t insertionPlace(std::int32_t position, std::int32_t count) {
    // With 3 entries, positions -1, 3 and 7 all give 3, the append place, while 1 stays 1.
    return static_cast<size_t>(position < 0 || position > count ? count : position);
}

// Null when the handle has no menu or the position is out of range. The range test comes first so
// that wx is not asked for a position it does not have.
wxMenuItem* itemAt(const SMenuHandle& handle, std::int32_t position) {
    if (!handle.menu || !inRange(position, menuhandle::getCount(handle))) {
        return nullptr;
    }
    return handle.menu->FindItemByPosition(static_cast<size_t>(position));
}

// wx takes an item without text for a stock item: an empty text shows as a blank.
const wxString kBlank(" ");

// wx reads a single ampersand as a mnemonic mark, so "Cut & Paste" is passed as "Cut && Paste" and
// shows with one ampersand.
wxString shownText(const String& text) {
    wxString shown = toWxString(text);
    shown.Replace("&", "&&");
    return shown.empty() ? kBlank : shown;
}

// Makes the item anew at its place with the kind and bitmap: GTK fixes both when an item is
// made. Id, text, enabled and checked state carry over.
wxMenuItem* remake(wxMenu& menu, std::int32_t position, wxItemKind kind, const wxBitmap& bitmap) {
    wxMenuItem* const old = menu.FindItemByPosition(static_cast<size_t>(position));
    const int id = old->GetId();
    const wxString label = old->GetItemLabel();
    const bool enabled = old->IsEnabled();
    // IsCheckable goes first because wx allows the checked state to be asked only of checkable
    // items.
    const bool checked = old->IsCheckable() && old->IsChecked();
    auto* const fresh = new wxMenuItem(&menu, id, label, wxString(), kind);
    if (kind == wxITEM_NORMAL && bitmap.IsOk()) {
        fresh->SetBitmap(bitmap);
    }
    // Destroy deletes the old item, so its state had to be read before, and callers must go on
    // with the returned pointer. Removing before inserting keeps the position right: for the last
    // of 3 items, position 2 is the append place once 2 remain.
    menu.Destroy(old);
    menu.Insert(static_cast<size_t>(position), fresh);
    // The state is set after Insert because wxGTK creates the native widget when the item enters
    // the menu.
    fresh->Enable(enabled);
    if (kind == wxITEM_CHECK) {
        fresh->Check(checked);
    }
    return fresh;
}

}  // namespace

namespace menuhandle {

// The bar takes precedence when it is set; a handle with neither bar nor menu counts as empty.
std::int32_t getCount(const SMenuHandle& handle) {
    if (handle.bar) {
        return static_cast<std::int32_t>(handle.bar->GetMenuCount());
    }
    return handle.menu ? static_cast<std::int32_t>(handle.menu->GetMenuItemCount()) : 0;
}

void insertItem(const SMenuHandle& handle, std::int32_t position, std::int32_t id) {
    const std::int32_t count = getCount(handle);
    if (handle.bar) {
        // A bar has no plain items, so an empty menu stands in and the id is not used.
        handle.bar->Insert(insertionPlace(position, count), new wxMenu, kBlank);
    } else if (handle.menu) {
        handle.menu->Insert(insertionPlace(position, count),
                            new wxMenuItem(handle.menu, id, kBlank, wxString(), wxITEM_NORMAL));
    }
}

// On false the sub-menu has not been taken over and still belongs to the caller.
bool insertSubMenu(const SMenuHandle& handle, std::int32_t position, wxMenu* subMenu) {
    const std::int32_t count = getCount(handle);
    if (handle.bar) {
        return handle.bar->Insert(insertionPlace(position, count), subMenu, kBlank);
    }
    if (handle.menu) {
        return handle.menu->Insert(insertionPlace(position, count), wxID_ANY, kBlank, subMenu) !=
               nullptr;
    }
    return false;
}

void insertSeparator(const SMenuHandle& handle, std::int32_t position) {
    const std::int32_t count = getCount(handle);
    if (handle.bar) {
        handle.bar->Insert(insertionPlace(position, count), new wxMenu, kBlank);
        // The count from before the insertion is used again on purpose: with 2 entries and
        // position -1, the menu goes in at 2 and index 2 is disabled. A fresh count would give 3,
        // past the new entry.
        handle.bar->EnableTop(insertionPlace(position, count), false);
    } else if (handle.menu) {
        handle.menu->InsertSeparator(insertionPlace(position, count));
    }
}

void remove(const SMenuHandle& handle, std::int32_t position) {
    if (handle.bar) {
        if (inRange(position, getCount(handle))) {
            // Remove only detaches the menu from the bar and hands back ownership, hence the
            // delete. In the menu branch, Destroy deletes the item together with its sub-menu.
            delete handle.bar->Remove(static_cast<size_t>(position));
        }
    } else if (wxMenuItem* const item = itemAt(handle, position)) {
        handle.menu->Destroy(item);
    }
}

void setEnabled(const SMenuHandle& handle, std::int32_t position, bool enabled) {
    if (handle.bar) {
        if (inRange(position, getCount(handle))) {
            handle.bar->EnableTop(static_cast<size_t>(position), enabled);
        }
    } else if (wxMenuItem* const item = itemAt(handle, position)) {
        item->Enable(enabled);
    }
}

void setChecked(const SMenuHandle& handle, std::int32_t position, bool checked) {
    wxMenuItem* item = itemAt(handle, position);
    if (!item || item->IsSeparator() || item->IsSubMenu()) {
        return;
    }
    if (!item->IsCheckable()) {
        // Clearing a plain item needs no change, so it is not rebuilt as a check item.
        if (!checked) {
            return;
        }
        // The old item is gone after this, so the pointer must be replaced before Check. The null
        // bitmap means a picture set earlier is dropped.
        item = remake(*handle.menu, position, wxITEM_CHECK, wxNullBitmap);
    }
    item->Check(checked);
}

void setText(const SMenuHandle& handle, std::int32_t position, const String& text) {
    if (handle.bar) {
        if (inRange(position, getCount(handle))) {
            handle.bar->SetMenuLabel(static_cast<size_t>(position), shownText(text));
        }
    } else if (wxMenuItem* const item = itemAt(handle, position)) {
        // Separators carry no label and are left as they are.
        if (!item->IsSeparator()) {
            item->SetItemLabel(shownText(text));
        }
    }
}

void setBitmap(const SMenuHandle& handle, std::int32_t position, const wxBitmap& bitmap) {
    wxMenuItem* const item = itemAt(handle, position);
    if (item && item->GetKind() == wxITEM_NORMAL && !item->IsSubMenu()) {
        // The item is rebuilt even for an invalid bitmap, which is how an existing picture is
        // removed.
        remake(*handle.menu, position, wxITEM_NORMAL, bitmap);
    }
}

void setId(const SMenuHandle& handle, std::int32_t position, std::int32_t id) {
    if (wxMenuItem* const item = itemAt(handle, position)) {
        item->SetId(id);
    }
}

bool isEnabled(const SMenuHandle& handle, std::int32_t position) {
    if (handle.bar) {
        return inRange(position, getCount(handle)) &&
               handle.bar->IsEnabledTop(static_cast<size_t>(position));
    }
    const wxMenuItem* const item = itemAt(handle, position);
    return item && item->IsEnabled();
}

bool isChecked(const SMenuHandle& handle, std::int32_t position) {
    const wxMenuItem* const item = itemAt(handle, position);
    return item && item->IsCheckable() && item->IsChecked();
}

// The label is read without mnemonic codes, which undoes the doubling done by shownText: "Cut &&
// Paste" comes back as "Cut & Paste". A position without an entry gives a default String.
String getText(const SMenuHandle& handle, std::int32_t position) {
    if (handle.bar) {
        return inRange(position, getCount(handle))
                   ? fromWxString(handle.bar->GetMenuLabelText(static_cast<size_t>(position)))
                   : String();
    }
    const wxMenuItem* const item = itemAt(handle, position);
    return item ? fromWxString(item->GetItemLabelText()) : String();
}

std::int32_t getId(const SMenuHandle& handle, std::int32_t position) {
    const wxMenuItem* const item = itemAt(handle, position);
    return item ? item->GetId() : 0;
}

}  // namespace menuhandle

// Undoes the premultiplication pixel by pixel, since wxImage expects straight colour with alpha
// kept apart. A bitmap without pixels or with an empty size gives wxNullBitmap.
wxBitmap toWxBitmap(const IWin32Bitmap& bitmap) {
    const SBitmapHandle& pixels = bitmap.getHandle();
    if (!pixels.pixels || pixels.width <= 0 || pixels.height <= 0) {
        return wxNullBitmap;
    }
    wxImage image(pixels.width, pixels.height);
    image.InitAlpha();
    for (std::int32_t y = 0; y < pixels.height; ++y) {
        // Rows are stepped by the stride, which may differ from 4 × width; the wide type keeps the
        // offset from overflowing 32 bits.
        const std::uint8_t* row = pixels.pixels + static_cast<std::ptrdiff_t>(y) * pixels.stride;
        for (std::int32_t x = 0; x < pixels.width; ++x) {
            const std::uint8_t* const p = row + 4 * x;
            const std::uint8_t alpha = p[3];
            const auto straight = [alpha](std::uint8_t c) {
                // With alpha 128, a stored 64 becomes 64 × 255 / 128 = 127. Alpha 0 is handled
                // apart to avoid dividing by zero, and the cap at 255 catches a colour byte
                // greater than its alpha.
                return static_cast<unsigned char>(alpha == 0 ? 0 : std::min(255, c * 255 / alpha));
            };
            // Source bytes run blue, green, red, alpha, so red is taken from p[2] and blue from
            // p[0].
            image.SetRGB(x, y, straight(p[2]), straight(p[1]), straight(p[0]));
            image.SetAlpha(x, y, alpha);
        }
    }
    return wxBitmap(image);
}

}  // namespace vanto::gui::win32
