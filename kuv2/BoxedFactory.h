#pragma once

#include <functional>

#include "kuv2/Context.h"
#include "kuv2/Format.h"
#include "kuv2/Plugin.h"
#include "kuv2/Source.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

namespace kuv2::common {

// What the boxed plug-ins need of the child-process side: sources and formats that live in a
// child process of their own (encapsulated objects), and one-off questions to a plug-in loaded
// in a child. The child-process side registers one factory for the process; until it does,
// boxed plug-ins raise CKUVError "boxed plug-ins are not available".
class IBoxedFactory : public virtual vanto::IBase {
public:
    // An encapsulated source for the plug-in of that name; never empty (whether the child
    // could make the object shows when it is opened). The block is the caller's, read for its
    // stated size.
    virtual vanto::P<ISource> createEncapsulatedSource(const vanto::P<IKUVContext>& context,
                                                       const vanto::String& pluginName,
                                                       const vanto::P<vanto::IURI>& uri,
                                                       std::int32_t nTypes,
                                                       const SSourceParams* params) = 0;
    virtual vanto::P<IFormat> createEncapsulatedFormat(const vanto::P<IKUVContext>& context,
                                                       const vanto::String& pluginName,
                                                       const vanto::P<vanto::IURI>& uri,
                                                       std::int32_t nTypes,
                                                       const SFormatParams* params) = 0;
    // Starts a child for the plug-in, hands its plug-in client to ask, then ends the child
    // (also when ask throws). Start and connection errors are raised.
    virtual void askPluginInChild(const vanto::P<IKUVContext>& context,
                                  const vanto::String& pluginName,
                                  const std::function<void(IKUVPlugin&)>& ask) = 0;
};

// Registers the process's boxed factory (null removes it). Thread-safe.
void setBoxedFactory(const vanto::P<IBoxedFactory>& factory);
vanto::P<IBoxedFactory> getBoxedFactory();

}  // namespace kuv2::common
