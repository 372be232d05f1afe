#pragma once

#include <wx/bitmap.h>

#include <cstdint>

#include "vanto/gui/win32/Win32CoreMenu.h"

namespace vanto::gui::win32 {

// The entries of a native menu by position, as a menu bar or a menu offers them. A menu bar
// holds menus only: an item or separator placed directly on it shows as an empty entry.
// Positions out of range change nothing. GUI thread only.
namespace menuhandle {

// An item with the id and no text; -1 positions append.
void insertItem(const SMenuHandle& handle, std::int32_t position, std::int32_t id);
// True when the menu took the sub-menu (and owns it from then on).
bool insertSubMenu(const SMenuHandle& handle, std::int32_t position, wxMenu* subMenu);
void insertSeparator(const SMenuHandle& handle, std::int32_t position);
// Deletes the entry and a sub-menu it opens.
void remove(const SMenuHandle& handle, std::int32_t position);

void setEnabled(const SMenuHandle& handle, std::int32_t position, bool enabled);
// A plain item becomes a check item the first time it is checked.
void setChecked(const SMenuHandle& handle, std::int32_t position, bool checked);
// The text as shown: ampersands are doubled, so none marks a mnemonic.
void setText(const SMenuHandle& handle, std::int32_t position, const String& text);
// Plain items of a menu only: GTK shows no picture beside a check mark.
void setBitmap(const SMenuHandle& handle, std::int32_t position, const wxBitmap& bitmap);
void setId(const SMenuHandle& handle, std::int32_t position, std::int32_t id);

// The state an entry shows; false for none.
bool isEnabled(const SMenuHandle& handle, std::int32_t position);
bool isChecked(const SMenuHandle& handle, std::int32_t position);
String getText(const SMenuHandle& handle, std::int32_t position);
std::int32_t getId(const SMenuHandle& handle, std::int32_t position);
std::int32_t getCount(const SMenuHandle& handle);

}  // namespace menuhandle

// A bitmap's pixels (premultiplied) as a wx bitmap with straight alpha.
wxBitmap toWxBitmap(const IWin32Bitmap& bitmap);

}  // namespace vanto::gui::win32
