#pragma once

#include <wx/string.h>
#include <wx/thread.h>

#include <cstdint>
#include <string>

#include "common/discaccess/DiscAccessInterfaces.h"
#include "common/discaccess/PelkEntryPoints.h"
#include "vanto/core/Object.h"
#include "vanto/core/Signal.h"

namespace common::anvil::wx {

// The first limit UTF-16 units of the title (a pair is never cut in half); the whole title
// when it fits or the limit is not positive.
std::u16string shortenedTitle(const std::u16string& title, std::int32_t limit);

// Writes data projects to one disc and erases it when it is rewritable. The engine project is
// set up on the calling (GUI) thread; the engine's blocking write runs on a detached worker
// that reports through CProjectWriteEvent queued to the handler and ends at the engine's next
// progress report after cancel. Borrows the engine instance and disc of the disc object that
// made it. One piece of work at a time: a new start replaces the signals that cancel and
// isFinished look at; an older worker keeps its own and ends cleanly. GUI thread; writeData
// passes on the vanto::CCastError of a volume item that is neither a folder nor a file, with
// every engine object it made released.
class CAnvilDataProjectWriter : public vanto::CObject, public IDataProjectWriter {
public:
    class CWriteThread;

    CAnvilDataProjectWriter(const PelkEntryPoints& api, PELK_HANDLE instance, PELK_HANDLE disc);

    void cancel() override;
    bool isFinished() const override;
    // Fails before anything starts when the engine refuses the disc as target, an item of the
    // volume, the VIDEO_TS folder or the title; the engine's last error then tells why. A
    // title longer than the disc takes is shortened to it (shortenedTitle), and the volume
    // holds it afterwards.
    bool writeData(IDataProject* project, wxEvtHandler* handler, double speed) override;
    bool erase(wxEvtHandler* handler, double speed, bool openTray) override;

protected:
    // Starts the worker: wxThread::Create, then Run. A worker that did not start is deleted by
    // the caller.
    virtual wxThreadError startThread(wxThread& thread);

private:
    // Adds the folder's items to the engine's virtual disc, depth first; false at the first item
    // the engine refuses.
    bool addFolder(PELK_HANDLE virtualDisc, const CFolder& folder);
    // Hands the engine project and disc to a new worker with new signals and starts it; on
    // failure everything is released and the done signal is set.
    bool startWorker(CPelkHandle project, CPelkHandle disc, wxEvtHandler* handler);

    const PelkEntryPoints& m_api;
    PELK_HANDLE m_instance;
    PELK_HANDLE m_disc;
    vanto::P<vanto::ISignal> m_cancel;
    vanto::P<vanto::ISignal> m_done;
};

}  // namespace common::anvil::wx
