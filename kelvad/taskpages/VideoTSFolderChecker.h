#pragma once
// Checks a VIDEO_TS folder before its disc is built: every DVD-Video file of the folder is read
// in name order into a DVD-Video folder layout (IFOs parsed, VOB sizes and BUPs recorded), then
// the layout is computed. The outcome is an error (the folder must not be used), a warning (the
// user decides) or neither; every line of the check goes to the run report. One check at a time;
// GUI thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/discaccess/DVDVideoFolderLayout.h"
#include "vorx/Interface.h"
#include "vorx/Streams.h"

class CSessionReport;

class CVideoTSFolderChecker final : public IInfoLogger {
public:
    // Error codes of the check itself; the layout's codes (-95 to -106) pass as they are.
    static constexpr int kErrUnreadableFile = -221;
    static constexpr int kErrNoVideoFiles = -220;
    // The layout refused the folder without naming a code: the layout's own error line is the
    // message.
    static constexpr int kErrLayoutRefused = -222;

    // Opens a read stream on a file path; none when it cannot be read.
    using StreamOpener = std::function<vorx::Ref<vorx::IReadStream>(const std::u16string& path)>;
    // Makes the layout of a check with the checker as its logger.
    using LayoutFactory = std::function<std::unique_ptr<CDVDVideoFolderLayout>(IInfoLogger*)>;

    // report (none: no diagnostics) receives the check's lines; layouts (none: the DVD-Video
    // folder layout) makes the layout of each check.
    CVideoTSFolderChecker(StreamOpener opener, std::function<CSessionReport*()> report,
                          LayoutFactory layouts = {});
    ~CVideoTSFolderChecker() override;

    // True when the folder has no error; warningCode and warningText (both may be null) get the
    // warning, 0 and empty when there is none.
    bool Check(const std::u16string& folder, int* warningCode, std::u16string* warningText);
    // The error code of the last check (0 none), its message in text (may be null).
    int GetErrorText(std::u16string* text) const;
    int GetErrorCode() const { return m_errorCode; }
    // DVD-Video file names met in the last check.
    int GetFileCount() const { return m_fileCount; }
    // The localised message of a code; empty for a code without one (also 0).
    std::u16string GetMessageForCode(int code) const;

    // IInfoLogger: the layout's lines as "log" and "ERROR" entries of the run report.
    void Info(const std::u16string& text) override;
    void Error(const std::u16string& text) override;

private:
    // False stops the scan (the error code is set).
    bool CheckFile(const std::u16string& folder, const std::u16string& name);
    bool Evaluate(int* warningCode, std::u16string* warningText);
    // The first non-zero code of the video manager's IFO and the title sets' IFOs, else 0.
    int FirstIfoError();

    StreamOpener m_opener;
    std::function<CSessionReport*()> m_report;
    LayoutFactory m_layouts;
    std::unique_ptr<CDVDVideoFolderLayout> m_layout;
    int m_fileCount = 0;
    int m_errorCode = 0;
    // The last error line the layout wrote in this check.
    std::u16string m_lastLayoutError;
};
