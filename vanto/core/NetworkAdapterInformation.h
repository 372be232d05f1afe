#pragma once

#include "vanto/core/IBase.h"
#include "vanto/core/MacAddress.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// A wired or wireless network adapter of the machine.
class INetworkAdapterInformation : public virtual IBase {
public:
    virtual String getDescription() const = 0;
    virtual String getFriendlyName() const = 0;
    virtual String getDnsSuffix() const = 0;
    // "00-00-00-00-00-00" for an adapter without a hardware address.
    virtual P<CMacAddress> getMacAddress() const = 0;
    virtual bool isDhcpEnabled() const = 0;
};

}  // namespace vanto
