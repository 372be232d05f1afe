/*
 * Copies what the GTK clipboard offers into a data object and wraps that as multi-format data. The
 * owner is first asked for its targets, then each target the data object accepts is fetched in
 * turn, in the owner's order. Targets that yield nothing are skipped, so the result may hold few
 * formats or none.
 */
#include "vanto/gui/win32/ClipboardReader.h"

#include <gtk/gtk.h>
#include <wx/dataobj.h>

#include <cstdint>
#include <vector>

#include "vanto/gui/win32/DataObjectToMultiFormatData.h"
#include "vanto/gui/win32/DropTargetBridge.h"

namespace vanto::gui::win32 {

namespace {

// The targets the clipboard's owner offers, in its order.
std::vector<wxDataFormat> offeredTargets(GtkClipboard* clipboard) {
    GdkAtom* targets = nullptr;
    gint count = 0;
    std::vector<wxDataFormat> formats;
    // GTK runs the main loop while it waits, so other events may be handled before this returns.
    // On failure the list stays empty.
    if (gtk_clipboard_wait_for_targets(clipboard, &targets, &count)) {
        formats.reserve(static_cast<std::size_t>(count));
        for (gint i = 0; i < count; ++i) {
            formats.emplace_back(targets[i]);
        }
        g_free(targets);
    }
    return formats;
}

// Frees GTK's selection data on every way out.
struct SSelectionData {
    GtkSelectionData* data;
    ~SSelectionData() {
        if (data != nullptr) {
            gtk_selection_data_free(data);
        }
    }
};

}  // namespace

bool receiveClipboard(CReceivedDataObject& received) {
    GtkClipboard* const clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (clipboard == nullptr) {
        return false;
    }
    for (const wxDataFormat& format : offeredTargets(clipboard)) {
        // Set asks which formats the object can take in, not which it can give out.
        if (!received.IsSupportedFormat(format, wxDataObject::Set)) {
            continue;
        }
        const SSelectionData contents{
            gtk_clipboard_wait_for_contents(clipboard, format.GetFormatId())};
        if (contents.data == nullptr) {
            continue;
        }
        const gint length = gtk_selection_data_get_length(contents.data);
        // GTK reports a failed retrieval as length -1, which would become a huge size in the cast
        // below.
        if (length > 0) {
            received.SetData(format, static_cast<std::size_t>(length),
                             gtk_selection_data_get_data(contents.data));
        }
    }
    // True means only that a clipboard was found, even if nothing was copied.
    return true;
}

P<IMultiFormatData> readClipboardData() {
    CReceivedDataObject received;
    // Without a clipboard, the object is wrapped as it was constructed.
    receiveClipboard(received);
    return newObject<vanto::win32::CDataObjectToMultiFormatData>(received);
}

}  // namespace vanto::gui::win32
