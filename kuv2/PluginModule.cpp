#include "kuv2/PluginModule.h"

#include "kuv2/BoxedFactory.h"
#include "kuv2/Format.h"
#include "kuv2/KUVError.h"
#include "kuv2/PluginLibraryTable.h"
#include "kuv2/Source.h"
#include "vanto/core/StringFormat.h"
#include "vanto/core/System.h"

namespace kuv2::common {

namespace {

const char16_t kLibrarySuffix[] = u".dll";

vanto::String formatWithURI(const char16_t* format, const vanto::P<vanto::IURI>& uri) {
    vanto::CStringFormat text{vanto::String(format)};
    text.doString(uri ? uri->toString() : vanto::String());
    return text.toString();
}

// The library name of a URI in the program's folder ("<folder>/<name>.dll"), or the null text
// for any other URI: plug-in libraries are linked into the program and live nowhere else.
vanto::String libraryNameOf(const vanto::P<vanto::IURI>& uri) {
    if (!uri || !uri->hasFileName()) {
        return vanto::null;
    }
    const vanto::P<vanto::IURI> application = vanto::getSystem()->getApplicationUri();
    const vanto::P<vanto::IURI> folder = uri->getFolderURI();
    const vanto::P<vanto::IURI> programFolder =
        application ? application->getFolderURI() : vanto::P<vanto::IURI>();
    if (!folder || !programFolder || folder->toString() != programFolder->toString()) {
        return vanto::null;
    }
    const vanto::String fileName = uri->getFileName();
    const vanto::String suffix(kLibrarySuffix);
    const std::int32_t cut = fileName.getLength() - suffix.getLength();
    if (cut <= 0 || fileName.substring(cut, fileName.getLength()) != suffix) {
        return vanto::null;
    }
    return fileName.substring(0, cut);
}

vanto::P<IBoxedFactory> requireBoxedFactory() {
    vanto::P<IBoxedFactory> factory = getBoxedFactory();
    if (!factory) {
        throw CKUVError(u"boxed plug-ins are not available");
    }
    return factory;
}

}  // namespace

CPluginModule::CPluginModule(const vanto::P<IKUVContext>& context,
                             const vanto::P<vanto::IURI>& libraryURI)
    : m_libraryURI(libraryURI ? libraryURI->clone() : nullptr) {
    const vanto::String name = libraryNameOf(m_libraryURI);
    PluginCreateFunction create = nullptr;
    if (name.isNull() || !findPluginLibrary(name, create)) {
        throw CKUVError(formatWithURI(u"could not load plugin: %s", m_libraryURI));
    }
    if (!create) {
        throw CKUVError(
            formatWithURI(u"could not load link create function for: %s", m_libraryURI));
    }
    m_plugin = create(context);
    if (!m_plugin) {
        throw CKUVError(
            formatWithURI(u"could not load link create plugin object for: %s", m_libraryURI));
    }
}

CPluginModule::~CPluginModule() {
    // The plug-in object goes before the URI (and, where libraries are loaded, the code).
    m_plugin = nullptr;
    m_libraryURI = nullptr;
}

vanto::String CPluginModule::getPluginName() {
    return m_plugin->getPluginName();
}

std::int32_t CPluginModule::getValidTypes() {
    return m_plugin->getValidTypes();
}

vanto::P<IPluginExtensions> CPluginModule::getValidExtensions(std::int32_t nTypes) {
    return m_plugin->getValidExtensions(nTypes);
}

vanto::P<ISource> CPluginModule::tryCreateSource(const vanto::P<vanto::IURI>& uri,
                                                 std::int32_t nTypes, bool bDontCloseAfterTesting,
                                                 const SSourceParams* pParams) {
    return m_plugin->tryCreateSource(uri, nTypes, bDontCloseAfterTesting, pParams);
}

vanto::P<IFormat> CPluginModule::tryCreateFormat(const vanto::P<vanto::IURI>& uri,
                                                 std::int32_t nTypes, bool bDontCloseAfterTesting,
                                                 const SFormatParams* pParams) {
    return m_plugin->tryCreateFormat(uri, nTypes, bDontCloseAfterTesting, pParams);
}

vanto::P<vanto::IBase> CPluginModule::createObject(const vanto::P<vanto::IURI>& uri,
                                                   const SObjectParams* pParams) {
    return m_plugin->createObject(uri, pParams);
}

CPluginModuleBoxed::CPluginModuleBoxed(const vanto::P<IKUVContext>& context,
                                       const vanto::String& pluginName)
    : m_context(context), m_pluginName(pluginName) {}

std::int32_t CPluginModuleBoxed::getValidTypes() {
    return vanto::newObject<CKUVPluginBoxed>(m_context, m_pluginName)->getValidTypes();
}

vanto::P<IPluginExtensions> CPluginModuleBoxed::getValidExtensions(std::int32_t nTypes) {
    return vanto::newObject<CKUVPluginBoxed>(m_context, m_pluginName)->getValidExtensions(nTypes);
}

vanto::P<ISource> CPluginModuleBoxed::tryCreateSource(const vanto::P<vanto::IURI>& uri,
                                                      std::int32_t nTypes, bool,
                                                      const SSourceParams* pParams) {
    return requireBoxedFactory()->createEncapsulatedSource(m_context, m_pluginName, uri, nTypes,
                                                           pParams);
}

vanto::P<IFormat> CPluginModuleBoxed::tryCreateFormat(const vanto::P<vanto::IURI>& uri,
                                                      std::int32_t nTypes, bool,
                                                      const SFormatParams* pParams) {
    return requireBoxedFactory()->createEncapsulatedFormat(m_context, m_pluginName, uri, nTypes,
                                                           pParams);
}

CKUVPluginBoxed::CKUVPluginBoxed(const vanto::P<IKUVContext>& context,
                                 const vanto::String& pluginName)
    : m_context(context), m_pluginName(pluginName) {}

vanto::String CKUVPluginBoxed::getPluginName() {
    vanto::String answer;
    requireBoxedFactory()->askPluginInChild(
        m_context, m_pluginName, [&](IKUVPlugin& plugin) { answer = plugin.getPluginName(); });
    return answer;
}

std::int32_t CKUVPluginBoxed::getValidTypes() {
    std::int32_t answer = 0;
    requireBoxedFactory()->askPluginInChild(
        m_context, m_pluginName, [&](IKUVPlugin& plugin) { answer = plugin.getValidTypes(); });
    return answer;
}

vanto::P<IPluginExtensions> CKUVPluginBoxed::getValidExtensions(std::int32_t nTypes) {
    vanto::P<IPluginExtensions> answer;
    requireBoxedFactory()->askPluginInChild(m_context, m_pluginName, [&](IKUVPlugin& plugin) {
        answer = plugin.getValidExtensions(nTypes);
    });
    return answer;
}

}  // namespace kuv2::common
