#pragma once

#include "vanto/core/Ptr.h"
#include "vanto/gui/MultiFormatData.h"

namespace vanto::gui::win32 {

class CReceivedDataObject;

// Reads the formats of framework data that the clipboard offers (file lists, URLs and objects
// of this program) into received, in the order the clipboard's owner lists them; wx has no
// order of its own, so the target list and the contents come from GTK's clipboard, the one
// wxClipboard writes to. GTK runs the event loop while the owner answers (also when the owner
// is this process, through wxClipboard). False without a clipboard. GUI thread only.
bool receiveClipboard(CReceivedDataObject& received);

// The clipboard's content as framework data; empty data when nothing readable is offered.
P<IMultiFormatData> readClipboardData();

}  // namespace vanto::gui::win32
