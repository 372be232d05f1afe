#include "vanto/gui/win32/ClipboardReader.h"

#include <gtk/gtk.h>
#include <wx/clipbrd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "vanto/gui/win32/DataObjectToMultiFormatData.h"
#include "vanto/gui/win32/DropTargetBridge.h"

namespace vanto::gui::win32 {

namespace {

// Takes the block of exactly one format from wxClipboard.
class COneFormat : public wxDataObjectSimple {
public:
    explicit COneFormat(const wxDataFormat& format) : wxDataObjectSimple(format) {}

    size_t GetDataSize() const override { return m_block.size(); }
    bool GetDataHere(void* buf) const override {
        std::memcpy(buf, m_block.data(), m_block.size());
        return true;
    }
    bool SetData(size_t len, const void* buf) override {
        const auto* bytes = static_cast<const std::uint8_t*>(buf);
        m_block.assign(bytes, bytes + len);
        return true;
    }

    const std::vector<std::uint8_t>& block() const { return m_block; }

private:
    std::vector<std::uint8_t> m_block;
};

// The targets the clipboard's owner offers, in its order.
std::vector<wxDataFormat> offeredTargets() {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    GdkAtom* targets = nullptr;
    gint count = 0;
    std::vector<wxDataFormat> formats;
    if (gtk_clipboard_wait_for_targets(clipboard, &targets, &count)) {
        formats.reserve(static_cast<std::size_t>(count));
        for (gint i = 0; i < count; ++i) {
            formats.emplace_back(targets[i]);
        }
        g_free(targets);
    }
    return formats;
}

// Closes wxClipboard on every way out.
class CClipboardOpen {
public:
    CClipboardOpen() : m_open(wxTheClipboard->Open()) {}
    ~CClipboardOpen() {
        if (m_open) {
            wxTheClipboard->Close();
        }
    }
    CClipboardOpen(const CClipboardOpen&) = delete;
    CClipboardOpen& operator=(const CClipboardOpen&) = delete;

    bool isOpen() const { return m_open; }

private:
    bool m_open;
};

}  // namespace

bool receiveClipboard(CReceivedDataObject& received) {
    const CClipboardOpen open;
    if (!open.isOpen()) {
        return false;
    }
    for (const wxDataFormat& format : offeredTargets()) {
        if (!received.IsSupportedFormat(format, wxDataObject::Set)) {
            continue;
        }
        COneFormat one(format);
        if (wxTheClipboard->GetData(one) && !one.block().empty()) {
            received.SetData(format, one.block().size(), one.block().data());
        }
    }
    return true;
}

P<IMultiFormatData> readClipboardData() {
    CReceivedDataObject received;
    receiveClipboard(received);
    return newObject<vanto::win32::CDataObjectToMultiFormatData>(received);
}

}  // namespace vanto::gui::win32
