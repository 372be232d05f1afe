#pragma once

#include "kuv2/Context.h"
#include "kuv2/Plugin.h"
#include "kuv2/PluginExtensions.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"

namespace kuv2::common {

// A plug-in library of this program, found in the linked plug-in table by its library URI
// (the file name "<name>.dll"), whose create entry made the plug-in object. Every operation is
// forwarded unchanged. Construction raises CKUVError "could not load plugin: <uri>" (no such
// library), "could not load link create function for: <uri>" (no create entry) or "could
// not load link create plugin object for: <uri>" (the entry made nothing). The plug-in object
// is released before the URI. No lock.
class CPluginModule : public IKUVPlugin, public vanto::CObject {
public:
    CPluginModule(const vanto::P<IKUVContext>& context, const vanto::P<vanto::IURI>& libraryURI);
    ~CPluginModule() override;

    vanto::String getPluginName() override;
    std::int32_t getValidTypes() override;
    vanto::P<IPluginExtensions> getValidExtensions(std::int32_t nTypes) override;
    vanto::P<ISource> tryCreateSource(const vanto::P<vanto::IURI>& uri, std::int32_t nTypes,
                                      bool bDontCloseAfterTesting,
                                      const SSourceParams* pParams) override;
    vanto::P<IFormat> tryCreateFormat(const vanto::P<vanto::IURI>& uri, std::int32_t nTypes,
                                      bool bDontCloseAfterTesting,
                                      const SFormatParams* pParams) override;
    vanto::P<vanto::IBase> createObject(const vanto::P<vanto::IURI>& uri,
                                        const SObjectParams* pParams) override;

private:
    vanto::P<vanto::IURI> m_libraryURI;
    vanto::P<IKUVPlugin> m_plugin;
};

// A plug-in that runs in the child process: it holds only the name. Sources and formats it is
// asked for become encapsulated objects (each with a child of its own, made by the boxed
// factory); types and extensions are asked through a CKUVPluginBoxed. The further factory and
// the create flag are not passed on.
class CPluginModuleBoxed : public IKUVPlugin, public vanto::CObject {
public:
    CPluginModuleBoxed(const vanto::P<IKUVContext>& context, const vanto::String& pluginName);

    vanto::String getPluginName() override { return m_pluginName; }
    std::int32_t getValidTypes() override;
    vanto::P<IPluginExtensions> getValidExtensions(std::int32_t nTypes) override;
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

private:
    vanto::P<IKUVContext> m_context;
    vanto::String m_pluginName;
};

// A plug-in asked in a child process of its own, one child per question (name, types,
// extensions); it makes no sources, formats or further objects. The question blocks its
// caller until the child has answered and ended.
class CKUVPluginBoxed : public IKUVPlugin, public vanto::CObject {
public:
    CKUVPluginBoxed(const vanto::P<IKUVContext>& context, const vanto::String& pluginName);

    vanto::String getPluginName() override;
    std::int32_t getValidTypes() override;
    vanto::P<IPluginExtensions> getValidExtensions(std::int32_t nTypes) override;
    vanto::P<ISource> tryCreateSource(const vanto::P<vanto::IURI>&, std::int32_t, bool,
                                      const SSourceParams*) override {
        return nullptr;
    }
    vanto::P<IFormat> tryCreateFormat(const vanto::P<vanto::IURI>&, std::int32_t, bool,
                                      const SFormatParams*) override {
        return nullptr;
    }
    vanto::P<vanto::IBase> createObject(const vanto::P<vanto::IURI>&,
                                        const SObjectParams*) override {
        return nullptr;
    }

private:
    vanto::P<IKUVContext> m_context;
    vanto::String m_pluginName;
};

}  // namespace kuv2::common
