#pragma once
// The car wizard's watch on an optical target drive: the program's insert-disc evaluation
// (mode "write a project") whose events go to the insert-medium page through
// ICarwizardInsertDiscBridgeListener, with the queries the page asks about the disc in the
// drive (type, size class, capacity, rewritable, M-Disc) and the four lines of medium
// information it shows. Every query takes the evaluation's lock; the events the evaluation
// raises on the GUI thread are forwarded at once, the monitor thread's changes come as message
// 1231 to the handler given to Start.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include <wx/string.h>

#include "kelvad/taskpages/InsertDisc.h"

class ICarwizardInsertDiscBridgeListener {
public:
    virtual ~ICarwizardInsertDiscBridgeListener() = default;
    virtual void onDriveStateChanged(bool flag) = 0;
    virtual void setStatusText(const wxString& text) = 0;
    virtual void refreshSelection() = 0;
    virtual void updateSelection() = 0;
    virtual void showStateAnimation() = 0;
    virtual void stopAnimation() = 0;
};

class CCarwizardInsertDiscBridge : public CInsertDisc {
public:
    // The size class of a capacity on a disc type, as the application answers it (-1 none).
    using SizeClass = std::function<std::int32_t(std::int32_t discType, std::int64_t bytes)>;

    // listener: not owned, may be null.
    CCarwizardInsertDiscBridge(CKelvadApp& app, ICarwizardInsertDiscBridgeListener* listener);
    // Over a host and size classes of the caller's (tests).
    CCarwizardInsertDiscBridge(std::shared_ptr<IInsertDiscHost> host, SizeClass sizeClass,
                               ICarwizardInsertDiscBridgeListener* listener, bool watch);
    ~CCarwizardInsertDiscBridge() override;

    // -- The base's events, forwarded
    void SetInstructionText(const vanto::String& text) override;
    void ShowAnimation(bool show) override;
    void StartAnimation() override;
    void StopAnimation() override;
    void OnStateChanged(bool full) override;
    void SelectDrive() override;

    // The drive to watch (none: no optical target). Stops the watching first; call without
    // the lock held.
    void selectDrive(const vorx::Ref<vorx::IDrive>& drive);
    // The inserted medium is in the state to be written; else the base's question or message
    // (none when quiet) and false.
    bool isMediumReady(bool quiet);
    // The status text of the evaluation.
    wxString statusText();

    // -- The disc in the drive
    std::int32_t discType();
    std::int32_t discSizeClass();
    bool isRewritable();
    bool isMDisc();
    std::int64_t discCapacity();
    // Manufacturer id, manufacturer name, media id, write speeds; empty lines where unknown.
    std::array<wxString, 4> mediumInfoLines();

private:
    vorx::Ref<vorx::IDisc> currentDisc();

    SizeClass m_sizeClass;
    ICarwizardInsertDiscBridgeListener* m_listener;
    wxString m_statusText;
};
