#pragma once

#include "kuv2/Context.h"
#include "kuv2/Format.h"
#include "kuv2/Plugin.h"
#include "vanto/core/Object.h"

namespace kuv2::decmpa {

// The plug-in's name, under which the handler remembers it and the name table lists it.
inline constexpr const char* kPluginName = "kuv2_decmpa";

// The plug-in "kuv2_decmpa": audio sources (type 2) of MPEG audio files, layers 1 to 3,
// through libmpg123. No pictures, no formats: the other types and the further factory answer
// empty. Any thread.
class CMpaPlugin : public common::IKUVPlugin, public vanto::CObject {
public:
    explicit CMpaPlugin(const vanto::P<common::IKUVContext>& context) : m_context(context) {}

    vanto::String getPluginName() override;
    std::int32_t getValidTypes() override { return common::kTypeAudioSource; }
    vanto::P<common::IPluginExtensions> getValidExtensions(std::int32_t nTypes) override;
    // The file is opened to test it; a source that opens is left open when
    // bDontCloseAfterTesting asks so, otherwise closed again.
    vanto::P<common::ISource> tryCreateSource(const vanto::P<vanto::IURI>& uri, std::int32_t nTypes,
                                              bool bDontCloseAfterTesting,
                                              const common::SSourceParams* pParams) override;
    vanto::P<common::IFormat> tryCreateFormat(const vanto::P<vanto::IURI>&, std::int32_t, bool,
                                              const common::SFormatParams*) override {
        return {};
    }
    vanto::P<vanto::IBase> createObject(const vanto::P<vanto::IURI>&,
                                        const common::SObjectParams*) override {
        return {};
    }

private:
    const vanto::P<common::IKUVContext> m_context;
};

// The library's create entry: the plug-in object for the context.
vanto::P<common::IKUVPlugin> createPlugin(const vanto::P<common::IKUVContext>& context);

// Puts "kuv2_decmpa" into the table of linked plug-ins. Safe to call again.
void install();

}  // namespace kuv2::decmpa
