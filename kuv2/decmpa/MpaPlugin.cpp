/*
 * Offers the MPEG audio source to the host and decides whether a file belongs to it by really
 * opening it, not by its extension. install registers createPlugin under the plug-in's name, and
 * the object made there builds a CMpaSource per request.
 */
#include "kuv2/decmpa/MpaPlugin.h"

#include "kuv2/PluginExtensions.h"
#include "kuv2/PluginLibraryTable.h"
#include "kuv2/decmpa/MpaSource.h"

namespace kuv2::decmpa {

vanto::String CMpaPlugin::getPluginName() {
    return vanto::String(kPluginName);
}

vanto::P<common::IPluginExtensions> CMpaPlugin::getValidExtensions(std::int32_t nTypes) {
    auto list = vanto::newObject<common::CPluginExtensions>();
    if (nTypes & common::kTypeAudioSource) {
        for (const char* e : {"mp3", "mp2", "mp1", "mpa"}) {
            list->addExtension(vanto::String(e));
        }
    }
    // Without the audio bit in nTypes the caller gets a list with no entries, not an empty
    // pointer.
    return list;
}

vanto::P<common::ISource> CMpaPlugin::tryCreateSource(const vanto::P<vanto::IURI>& uri,
                                                      std::int32_t nTypes,
                                                      bool bDontCloseAfterTesting,
                                                      const common::SSourceParams* pParams) {
    if (!uri || !(nTypes & common::kTypeAudioSource)) {
        return {};
    }
    // A refused file shows only in isOpened, since open reports nothing itself. A source closed
    // after the test starts from the beginning when opened again.
    auto source = vanto::newObject<CMpaSource>(m_context, uri, common::copySourceParams(pParams));
    source->open();
    if (!source->isOpened()) {
        return {};
    }
    if (!bDontCloseAfterTesting) {
        source->close();
    }
    return source;
}

vanto::P<common::IKUVPlugin> createPlugin(const vanto::P<common::IKUVContext>& context) {
    return vanto::newObject<CMpaPlugin>(context);
}

void install() {
    common::registerPluginLibrary(vanto::String(kPluginName), &createPlugin);
}

}  // namespace kuv2::decmpa
