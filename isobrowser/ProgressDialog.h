#pragma once
// The progress of an extraction from a disc image: the common status dialog with the name of
// the current entry, a bar from 0 to 100 over all files and a Cancel button, plus the questions
// and error reports the extraction asks for. The extraction runs on the GUI thread; the dialog
// hands pending GUI events to wx after every change it shows, so that Cancel can be pressed.

#include <cstdint>

#include "isobrowser/Extraction.h"
#include "vanto/core/Object.h"
#include "vanto/data/ObservableOutStream.h"

class wxWindow;

namespace common::dialog::wx {
class CStatusDialog;
}

namespace isobrowser {

class CProgressDialog : public vanto::CObject,
                        public vanto::IOutStreamListener,
                        public IExtractionFeedback {
public:
    // The window is made at once, at least 450 pixels at 96 DPI wide, centred on parent.
    explicit CProgressDialog(wxWindow* parent);
    ~CProgressDialog() override;
    CProgressDialog(const CProgressDialog&) = delete;
    CProgressDialog& operator=(const CProgressDialog&) = delete;

    // The bar over count files, back at 0.
    void setFileCount(std::int64_t count);
    void show();
    void setText(const vanto::String& text);
    void startFile(std::int64_t size);
    // Counts bytes of the current file; false once cancelled.
    bool onBytes(std::int32_t count) override;
    bool isCancelled() const { return m_cancelled; }
    // Hides and destroys the window.
    void close();
    common::dialog::wx::CStatusDialog* getStatusDialog() const { return m_statusDialog; }
    int getPercent() const { return m_lastPercent; }

    // IExtractionFeedback
    void filesCollected(std::int64_t count) override { setFileCount(count); }
    void beginFile(const std::u16string& name, std::int64_t length) override;
    void written(std::int64_t bytes) override;
    bool cancelled() override;
    Replace askReplace(const std::filesystem::path& target) override;
    void error(const std::u16string& text) override;

private:
    void update();

    wxWindow* m_parent;
    bool m_cancelled = false;
    common::dialog::wx::CStatusDialog* m_statusDialog = nullptr;
    std::int64_t m_writtenInFile = 0;
    std::int64_t m_fileCount = 0;
    std::int64_t m_fileIndex = -1;
    std::int64_t m_fileSize = 0;
    int m_lastPercent = -1;
};

}  // namespace isobrowser
