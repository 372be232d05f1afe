#pragma once
// What the CD-database lookup needs of the program around it: texts, the client's name and
// version, the run report, the server settings, the wait window that runs each request off the
// GUI thread and offers Cancel, and the choice among several matches. The rip pages implement
// it over the application; tests give a double.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "freedb/protocol/FreeDBMatch.h"

class CSessionReport;

// The settings of the CD-database server ("Rip AudioCD\FreeDB": "ServerHost", "ServerPort").
// No host is set by default: the lookup then sends nothing and leaves the titles as they are.
struct SFreeDBServer {
    static constexpr std::int32_t kDefaultPort = 443;  // https; any other port speaks http
    std::u16string host;
    std::int32_t port = kDefaultPort;
};

// What one command needs while it runs. A command runs on the request's worker thread, so
// every operation here may be called from it; the program's implementation answers them
// thread-safely (the run report and the text lookup take their own locks).
class IFreeDBCommandHost {
public:
    virtual ~IFreeDBCommandHost() = default;

    // The user's text of the key, else the English one.
    virtual std::u16string Localized(const std::u16string& key, const std::u16string& english) = 0;
    // The product's long name and version text, as the "hello" field sends them (filtered).
    virtual std::u16string LongName() = 0;
    virtual std::u16string VersionText() = 0;
    virtual CSessionReport& Report() = 0;
    // True once the user has cancelled the wait; a running transfer is then aborted.
    virtual bool IsCancelled() = 0;
};

// What the lookup needs beyond its commands. Called on the GUI thread.
class IFreeDBLookupHost : public IFreeDBCommandHost {
public:
    virtual SFreeDBServer Server() = 0;
    // The product code the music-database portal sends as its client name (the cover steps).
    virtual std::u16string ProductCode() { return LongName(); }
    // Runs the work (one request, a cover search or download) on a worker while the wait window
    // shows and the program's windows stay painted; returns when the work has ended and raises what
    // it raised.
    virtual void RunRequest(const std::function<void()>& work) = 0;
    virtual void SetWaitText(const std::u16string& text) = 0;
    // The match dialog, modal: the match the user confirmed, null for Cancel or a closed
    // window. The matches live until the call has returned; inexact tells close matches.
    virtual const CFreeDBMatch* ChooseMatch(const std::vector<const CFreeDBMatch*>& matches,
                                            bool inexact, const std::u16string& prompt) = 0;
};
