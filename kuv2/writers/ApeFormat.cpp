/*
 * Refuses to write Monkey's Audio: open logs the target and the reason and then raises, and
 * writeAudioChunk raises for whatever chunk it gets.
 */
#include "kuv2/writers/ApeFormat.h"

#include "kuv2/KUVError.h"
#include "vanto/core/StringLocalizer.h"

namespace kuv2::ape {

CApeFormat::CApeFormat(const vanto::P<common::IKUVContext>& context,
                       const vanto::String& pluginName, const vanto::P<vanto::IURI>& uri,
                       std::int32_t sampleRate, std::int32_t channels, std::int32_t bytesPerSample)
    : CAudioWriterBase(context, pluginName, uri, sampleRate, channels, bytesPerSample) {}

void CApeFormat::open() {
    logTarget(common::kLogInfo, u"CApeFormat: trying to open %s");
    const vanto::String text = vanto::lookupText(
        u"CApeFormat.cannotWrite", u"Monkey's Audio (APE) files cannot be written on this system.");
    // Logged before the throw, which ends the call; the log and the exception carry the same
    // localized text.
    logText(common::kLogError, text);
    throw common::CKUVError(text);
}

void CApeFormat::writeAudioChunk(const vanto::P<audio::IAudioChunk>&) {
    throw common::CKUVError(u"error during APE encoding");
}

}  // namespace kuv2::ape
