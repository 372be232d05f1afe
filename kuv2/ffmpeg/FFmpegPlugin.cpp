/*
 * Offers CFFmpegSource to the plug-in system. install registers createPlugin under the plug-in's
 * name, the plug-in lists its extensions by type, and tryCreateSource tests a file by really
 * opening it. The extension lists play no part in that test, which rests on the streams found.
 */
#include "kuv2/ffmpeg/FFmpegPlugin.h"

#include "kuv2/PluginExtensions.h"
#include "kuv2/PluginLibraryTable.h"
#include "kuv2/ffmpeg/FFmpegSource.h"

extern "C" {
#include <libavutil/log.h>
}

namespace kuv2::ffmpeg {
namespace {

// Files FFmpeg reads for their sound (plain MPEG audio is left to "kuv2_decmpa").
constexpr const char* kAudioExtensions[] = {
    "wav", "flac", "ogg",  "oga", "opus", "m4a", "m4b",  "aac", "mp4",  "wma", "asf",
    "aif", "aiff", "ape",  "wv",  "mka",  "ac3", "eac3", "dts", "mpc",  "amr", "au",
    "caf", "tta",  "webm", "mkv", "avi",  "mov", "wmv",  "mpg", "mpeg", "vob", "ts",
};
// Files FFmpeg reads for their pictures.
constexpr const char* kVideoExtensions[] = {
    "mp4", "m4v", "mkv",  "webm", "avi", "mov", "wmv", "asf", "mpg", "mpeg",
    "vob", "ts",  "m2ts", "mts",  "flv", "3gp", "ogv", "dv",  "mxf",
};

}  // namespace

vanto::String CFFmpegPlugin::getPluginName() {
    return vanto::String(kPluginName);
}

std::int32_t CFFmpegPlugin::getValidTypes() {
    return common::kTypeVideoSource | common::kTypeAudioSource;
}

// An extension in both tables, such as "mp4", is passed to addExtension twice when both type bits
// are set.
vanto::P<common::IPluginExtensions> CFFmpegPlugin::getValidExtensions(std::int32_t nTypes) {
    auto list = vanto::newObject<common::CPluginExtensions>();
    if (nTypes & common::kTypeAudioSource) {
        for (const char* e : kAudioExtensions) {
            list->addExtension(vanto::String(e));
        }
    }
    if (nTypes & common::kTypeVideoSource) {
        for (const char* e : kVideoExtensions) {
            list->addExtension(vanto::String(e));
        }
    }
    return list;
}

vanto::P<common::ISource> CFFmpegPlugin::tryCreateSource(const vanto::P<vanto::IURI>& uri,
                                                         std::int32_t nTypes,
                                                         bool bDontCloseAfterTesting,
                                                         const common::SSourceParams* pParams) {
    // Unknown type bits are dropped first, so a request for other kinds alone ends here without
    // touching the file.
    nTypes &= getValidTypes();
    if (!uri || nTypes == 0) {
        return {};
    }
    const common::SSourceParams params = common::copySourceParams(pParams);
    auto source = vanto::newObject<CFFmpegSource>(m_context, uri, nTypes, params);
    try {
        // A vanto::CException from opening means "not ours" and becomes an empty answer.
        source->open();
    } catch (const vanto::CException&) {
        return {};
    }
    // open() can return without an exception and still leave the source closed, when no wanted
    // stream could be decoded.
    if (!source->isOpened() || source->isMpegAudioFile()) {
        return {};
    }
    // The closed source keeps its URI and parameters, so the caller has to call open() before
    // reading from it.
    if (!bDontCloseAfterTesting) {
        source->close();
    }
    return source;
}

vanto::P<common::IKUVPlugin> createPlugin(const vanto::P<common::IKUVContext>& context) {
    return vanto::newObject<CFFmpegPlugin>(context);
}

// The log level belongs to the whole process, so it also silences other users of the same FFmpeg
// library.
void install() {
    // Damaged files are refused or skipped by the sources themselves; FFmpeg's own complaints
    // would only reach the program's standard error.
    av_log_set_level(AV_LOG_QUIET);
    common::registerPluginLibrary(vanto::String(kPluginName), &createPlugin);
}

}  // namespace kuv2::ffmpeg
