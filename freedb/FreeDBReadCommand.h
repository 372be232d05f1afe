#pragma once

#include "freedb/AudioCDInfo.h"
#include "freedb/FreeDBCommand.h"
#include "freedb/FreeDBDiscDesc.h"

namespace freedb {

// The read of the record of a chosen match. Result: -1 failed, 0 not run, 1 record read.
class CFreeDBReadCommand : public CFreeDBCommand {
public:
    CFreeDBReadCommand(const CFreeDBDiscDesc& match, const vanto::String& clientName,
                       const vanto::String& clientVersion, IFreeDBHandler* handler,
                       const vanto::IURI* server);
    CFreeDBReadCommand(const CFreeDBDiscDesc& match, const vanto::String& clientName,
                       const vanto::String& clientVersion, IFreeDBHandler* handler,
                       const vanto::IURI* server, const SFreeDBProxySettings& proxy);

    // Replies that do not carry a record are written to the "freedb" log at the error level.
    // A reply that does not begin with its status code raises the framework's parse error,
    // which ends the command through work().
    void parseReply() override;
    void setError(const vanto::String& text) override;

    // The record read; meaningful when the result is 1.
    const CAudioCDInfo& getInfo() const { return *m_info; }
    const vanto::String& getErrorText() const { return m_errorText; }

private:
    void build(const CFreeDBDiscDesc& match);

    vanto::P<CAudioCDInfo> m_info = vanto::newObject<CAudioCDInfo>();
    vanto::String m_errorText;
};

}  // namespace freedb
