#pragma once
// The write pages of a data project written over several discs, or saved as disc archive
// files on the hard disk: the write status page with the texts of the spanning job, the free
// space each disc must offer and its preparation on the GUI thread. The preparation runs as
// the handler of a message the page posts to itself; while it runs, the feedback sink pumps
// the GUI thread's events every 300 ms from the engine's callbacks and the main window takes
// no input but the Stop button. CWriteStatusForDiscSpanning works with the application's
// disc-spanning manager; CManagedWriteStatusForDiscSpanning with the write-status info
// provider of the project manager that made it (the mobile-device backup). GUI thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "kelvad/app/DiscSpanning.h"
#include "kelvad/status/WriteStatusDlg.h"

namespace kelvat {
class IWriteStatusInfoProvider;
}

namespace spanningwrite {
// Private messages of the spanning pages.
inline constexpr std::uint32_t kMsgPrepareDisc = 1256;
inline constexpr std::uint32_t kMsgCollectionDone = 1257;
// How often the GUI thread's events are run while the page prepares on it.
inline constexpr std::uint32_t kPumpIntervalMs = 300;
// The free space each disc of the job must offer, with the insert logic's two values.
inline constexpr std::int64_t kRequiredCapacity = 2'097'152;
inline constexpr std::int32_t kCapacityParameter = 100;

// What the status line of a spanning page is chosen by.
struct SLineFacts {
    bool preparing = false;
    bool writing = false;
    bool withoutDisc = false;
    bool verifying = false;
    bool erasing = false;
    bool idle = false;
    bool succeeded = false;
    bool aborted = false;
    bool verificationPending = false;
    bool verified = false;
};
// The status line's text (key and English default); writingText: the base page's text of
// the write phase instead.
struct SLineText {
    const char16_t* key = nullptr;
    const char16_t* english = nullptr;
    bool writingText = false;
};
SLineText statusLineText(const SLineFacts& facts);
}  // namespace spanningwrite

class CWriteStatusForDiscSpanning : public CWriteStatusDlg {
public:
    // The page of the flow: template 1004.
    explicit CWriteStatusForDiscSpanning(CKelvadApp& app, status::TickClock clock = {});
    ~CWriteStatusForDiscSpanning() override;

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    // "Burning Files and Folders" in every step.
    wxString GetPageTitle() const override;
    void UpdateStepTexts() override;
    void SetProgressDescription() override;
    const char* GetBusyAnimation() override;
    void PrepareInsertDialog(CReinsertDlg& dialog, int kind) override;
    void StartWriting(bool flag) override;
    void StartPreparation() override;

    // -- Own operations --
    // Steps the data source to the disc-ready state and prepares the current disc on the GUI
    // thread; posts the preparation's result to the page.
    virtual void PrepareDisc();
    // The file information of a job without a disc is collected: its part is prepared next.
    virtual void OnCollectionDone();

    // Runs the calling thread's waiting events when force is set or the pump interval passed.
    void PumpMessages(bool force);
    // The free space the disc of a request kind must offer; none for the kinds that set none.
    std::optional<IDiscSpanningManager::SInsertRequirement> InsertRequirementFor(int kind);
    // Whether the page prepares a disc now (the main window takes no input meanwhile).
    bool IsPreparingDisc() const { return m_preparingDisc; }

protected:
    void OnInitDialog() override;

    // -- The data source --
    // Steps it to its disc-ready state; whether it got there.
    virtual bool ReachDiscReadyState();
    // Whether collecting the file information failed.
    virtual bool HasCollectingFailed();
    // The sizes of the progress texts (total, done); none without a source.
    virtual std::optional<std::pair<std::int64_t, std::int64_t>> GetSizes();
    // The free space each disc must offer; none without a source.
    virtual std::optional<IDiscSpanningManager::SInsertRequirement> GetRequirement();
    // The application's disc-spanning manager, none when it has none.
    std::shared_ptr<IDiscSpanningManager> SpanningManager() const;

private:
    void OnSpanningMessage(CWindowMessageEvent& event);
    // The preparation's steps after the source is ready; false at the first that failed.
    bool PrepareDiscSteps();

    const status::TickClock m_tick;
    std::uint32_t m_lastPump = 0;
    bool m_preparingDisc = false;
};

class CManagedWriteStatusForDiscSpanning : public CWriteStatusForDiscSpanning {
public:
    CManagedWriteStatusForDiscSpanning(CKelvadApp& app, kelvat::IWriteStatusInfoProvider* provider,
                                       status::TickClock clock = {});

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    int GetDefaultNextPage(bool peek) override;
    int GetDefaultPreviousPage() override;

    // The manager clears its provider before it goes away.
    void SetInfoProvider(kelvat::IWriteStatusInfoProvider* provider) { m_provider = provider; }
    kelvat::IWriteStatusInfoProvider* GetInfoProvider() const { return m_provider; }

protected:
    bool ReachDiscReadyState() override;
    bool HasCollectingFailed() override;
    std::optional<std::pair<std::int64_t, std::int64_t>> GetSizes() override;
    std::optional<IDiscSpanningManager::SInsertRequirement> GetRequirement() override;

private:
    kelvat::IWriteStatusInfoProvider* m_provider;
};
