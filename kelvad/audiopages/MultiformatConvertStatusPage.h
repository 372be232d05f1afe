#pragma once
// The conversion page of an MP3/WMA disc, after the compilation page: a worker thread converts
// every audio file of the project's folder tree through the converting populator (see
// MultiformatFolderConversion.h) while the page shows the file being converted and the
// progress; when every file is converted the main window goes on to the next page. Back is
// relabelled Cancel: confirmed, it asks the converter to stop and waits for the worker in the
// wait window (the GUI thread keeps running its events), then the start page comes. A failure
// shows the failed animation and "Converting error." with the error's text; Back is Back again.
//
// The worker never touches a window: it posts the status texts (1263, an engine text object)
// and its result (1262); its progress reaches the page through the feedback sink (1226). The
// cancel flag is the one value both threads write, under the page's lock. GUI thread, except
// OnProgress (the worker).

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "kelvad/audiopages/ConvertStatusPage.h"
#include "vorx/FileSystem.h"
#include "vorx/Interface.h"
#include "vorx/MultiFormatSettings.h"
#include "vorx/Populate.h"

class CWindowMessageEvent;

namespace multiformatmsg {
inline constexpr std::uint32_t kConversionDone = 1262;
inline constexpr std::uint32_t kConversionStatus = 1263;
// The progress kind of the conversion, and the kind of a progress that is not the page's.
inline constexpr std::int32_t kProgressKind = 5;
inline constexpr std::int32_t kForeignProgressKind = 8;
}  // namespace multiformatmsg

// What the page converts with: the converting populator and the conversion settings (both
// outlive the page; the application's by default).
struct SMultiformatServices {
    vorx::IPopulateDirectory* populator = nullptr;
    vorx::IMultiFormatSettings* settings = nullptr;
    vorx::IMultiFormatSettingsEx* settingsEx = nullptr;
};

class CMultiformatConvertStatusPage : public CConvertStatusPage, public vorx::IProgressHandler {
public:
    CMultiformatConvertStatusPage(CKelvadApp& app, SMultiformatServices services);
    ~CMultiformatConvertStatusPage() override;

    // Starts one conversion run.
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    // Cancel: asks, and on Yes stops the conversion and waits for the worker.
    void OnBackPressed() override;
    // Colour and skin changes: the cached pictures go and the animation is chosen again.
    void LoadSkinImages() override;
    // The converter's progress within the current file (worker thread); true asks it to stop.
    bool OnProgress(double fraction) override;

    // The percent of a fraction within a progress window (fractions 0..1 of the whole run).
    static std::int32_t ProgressPercent(double start, double end, double fraction);

    bool IsDone() const { return m_done; }
    bool HasFailed() const { return m_failed; }
    bool IsCancelRequested() const;
    bool IsWaitingForWorker() const { return m_waitingForWorker; }

protected:
    void OnInitDialog() override;

private:
    bool OnPageMessage(std::uint32_t message, std::int32_t wParam, std::int64_t lParam) override;
    void OnStatusMessage(CWindowMessageEvent& event);
    void OnConversionDone(bool success);
    void UpdateAnimation();
    // The worker's run; true when every file was converted.
    bool Convert(vorx::Ref<vorx::IVolume> volume, vorx::Ref<vorx::ILocatorTranslator> translator);
    // A file's conversion starts (worker): its status text and its share of the progress.
    void FileStarting(const std::u16string& name);

    // The status text of a file: the expanded pattern's parts around its name.
    struct SPattern {
        std::u16string before;
        std::u16string after;
    };
    static SPattern PatternOf(CKelvadApp& app, const wxString& pattern);

    SMultiformatServices m_services;
    bool m_done = false;
    bool m_failed = false;
    bool m_active = false;
    mutable std::mutex m_lock;
    bool m_cancelRequested = false;
    // While Cancel waits for the worker the result is kept until the wait is over.
    bool m_waitingForWorker = false;
    std::optional<bool> m_pendingResult;

    // The run's state, written by the worker alone.
    std::int32_t m_total = 0;
    std::int32_t m_started = 0;
    double m_windowStart = 0.0;
    double m_windowEnd = 0.0;
    bool m_analyse = false;
    std::u16string m_lastError;
    SPattern m_plainPattern;
    SPattern m_analysePattern;
};
