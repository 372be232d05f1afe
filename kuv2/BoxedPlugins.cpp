/*
 * Connects boxed plug-ins to child processes through one factory object that holds no state of its
 * own. Each request for a source or format makes a new encapsulated object, while a question to a
 * plug-in runs through a slave handler that exists just for that call.
 */
#include "kuv2/BoxedPlugins.h"

#include "kuv2/BoxedFactory.h"
#include "kuv2/EncapsulatedFormat.h"
#include "kuv2/EncapsulatedSource.h"
#include "kuv2/SlaveHandler.h"

namespace kuv2::common {

using vanto::P;
using vanto::String;

namespace {

// Sources and formats in child processes, and one-off questions to a plug-in in a child.
class CBoxedFactory : public IBoxedFactory, public vanto::CObject {
public:
    P<ISource> createEncapsulatedSource(const P<IKUVContext>& context, const String& pluginName,
                                        const P<vanto::IURI>& uri, std::int32_t nTypes,
                                        const SSourceParams* params) override {
        // The cast names the base through which ISource is reached. The returned pointer is built
        // before the temporary from newObject gives up its reference, so the object survives the
        // statement.
        return P<ISource>(static_cast<IVideoSource*>(
            vanto::newObject<CEncapsulatedSource>(context, pluginName, uri, nTypes, params).get()));
    }

    P<IFormat> createEncapsulatedFormat(const P<IKUVContext>& context, const String& pluginName,
                                        const P<vanto::IURI>& uri, std::int32_t nTypes,
                                        const SFormatParams* params) override {
        return P<IFormat>(static_cast<IVideoFormat*>(
            vanto::newObject<CEncapsulatedFormat>(context, pluginName, uri, nTypes, params).get()));
    }

    void askPluginInChild(const P<IKUVContext>& context, const String& pluginName,
                          const std::function<void(IKUVPlugin&)>& ask) override {
        // The handler's end asks the child to quit, also when ask throws.
        const auto handler = vanto::newObject<CSlaveHandler>(context, pluginName,
                                                             CEncapsulatedSource::kSlavePriority);
        // Declared after the handler and so released before it: the client is gone by the time the
        // handler ends the child.
        const P<IKUVPlugin> plugin = handler->getPlugin();
        ask(*plugin);
    }
};

}  // namespace

void installBoxedFactory() {
    // A factory registered earlier stays in place, whatever its class.
    if (!getBoxedFactory()) {
        setBoxedFactory(P<IBoxedFactory>(vanto::newObject<CBoxedFactory>().get()));
    }
}

}  // namespace kuv2::common
