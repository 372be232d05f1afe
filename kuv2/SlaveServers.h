#pragma once

#include "kuv2/Context.h"
#include "kuv2/RemoteServers.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/remote/RemoteStreamClient.h"

namespace kuv2::common {

// The child's side of the boundary: the real plug-in, and each source and format it creates,
// behind the server interfaces, with their call objects registered at the child's endpoint.
// One child serves one plug-in and, in practice, one source or format: a newly created
// object's call objects replace those of the same name (the plug-in's "getLog" and
// "getPluginName" then answer for the object, with the same log and name). Used on the
// child's one serving thread.

// The child's log text for the host: the context's log since the last call (then cleared),
// also appended to the log file.
class CSlaveLog : public vanto::CObject {
public:
    CSlaveLog(const vanto::P<IKUVContext>& context, const std::string& logFilePath);
    vanto::String take();
    void flush();

private:
    vanto::P<IKUVContext> m_context;
    std::string m_path;
};

class CSlavePluginServer : public IKUVPluginRemote, public vanto::CObject {
public:
    // The endpoint is not held (it holds this server through the call objects).
    CSlavePluginServer(const vanto::P<IKUVPlugin>& plugin, const vanto::P<IKUVContext>& context,
                       const vanto::P<CSlaveLog>& log, vanto::CRemoteStreamClient* endpoint);

    // Registers the plug-in's call objects.
    void registerCalls();

    vanto::String getPluginName() override { return m_plugin->getPluginName(); }
    std::int32_t getValidTypes() override { return m_plugin->getValidTypes(); }
    vanto::P<IPluginExtensions> getValidExtensions(std::int32_t nTypes) override {
        return m_plugin->getValidExtensions(nTypes);
    }
    vanto::P<ISource> tryCreateSource(const vanto::P<vanto::IURI>& uri, std::int32_t nTypes,
                                      bool bDontCloseAfterTesting,
                                      const SSourceParams* pParams) override;
    vanto::P<IFormat> tryCreateFormat(const vanto::P<vanto::IURI>& uri, std::int32_t nTypes,
                                      bool bDontCloseAfterTesting,
                                      const SFormatParams* pParams) override;
    vanto::P<vanto::IBase> createObject(const vanto::P<vanto::IURI>&,
                                        const SObjectParams*) override {
        return nullptr;
    }
    vanto::String getLog() override { return m_log->take(); }

private:
    vanto::P<IKUVPlugin> m_plugin;
    vanto::P<IKUVContext> m_context;
    vanto::P<CSlaveLog> m_log;
    vanto::CRemoteStreamClient* m_endpoint;
};

}  // namespace kuv2::common
