/*
 * Loads the plug-in libraries named by the context, or a default set, and opens sources and
 * formats through them. Each plug-in is held twice at the same index: the active object, which in
 * boxed mode is a CPluginModuleBoxed, and the module loaded in this process, which is asked for
 * extensions. The public open and create calls differ only in the type mask they search with and
 * in the interface they demand of the result. getPictureRGB builds on them to fetch a single
 * picture from a video file.
 */
#include "kuv2/PluginHandler.h"

#include <algorithm>
#include <typeinfo>

#include "kuv2/Casts.h"
#include "kuv2/KUVError.h"
#include "kuv2/LogManager.h"
#include "kuv2/Picture.h"
#include "kuv2/PluginModule.h"
#include "vanto/core/Errors.h"
#include "vanto/core/StringFormat.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"

namespace kuv2::common {

namespace {

const char16_t* const kDefaultPlugins[] = {u"kuv2_ffmpeg", u"kuv2_dsgraph", u"kuv2_decmpa"};
const char16_t* const kImageExtensions[] = {u"bmp", u"jpg", u"png", u"tiff"};

// The typed result of a search: empty when nothing came back, CCastError when the object
// lacks the interface.
template <class T, class Found, class Cast>
vanto::P<T> typed(const vanto::P<Found>& found, Cast cast) {
    if (!found) {
        return nullptr;
    }
    T* result = cast(found.get());
    if (!result) {
        throw vanto::CCastError(found.get(), typeid(T));
    }
    return result;
}

}  // namespace

CPluginHandler::CPluginHandler(const vanto::P<IKUVContext>& context, bool boxed)
    : m_context(context ? context : vanto::P<IKUVContext>(audio::createAudioContext())),
      m_boxed(boxed),
      m_lock(vanto::createMutex()) {
    const std::int32_t count = m_context->getPluginCount();
    // A context that names no plug-ins gets the default ones. The result of loadPlugin is ignored
    // in both branches, so a library that fails with CKUVError does not keep the next ones from
    // loading.
    if (count == 0) {
        for (const char16_t* name : kDefaultPlugins) {
            loadPlugin(name);
        }
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        loadPlugin(m_context->getPlugin(i));
    }
}

CPluginHandler::~CPluginHandler() {
    // The context is reference counted and can outlive the handler, so its attachment is cleared
    // before the plug-ins are released.
    m_context->setAttachment(nullptr);
    // Releases in reverse order of loading, and for each plug-in the active object before its
    // module. Only m_active is tested, so both lists must be equally long.
    while (!m_active.empty()) {
        m_active.pop_back();
        m_inProcess.pop_back();
    }
}

// The only place that adds entries here: both lists grow together, so that one index means the
// same plug-in in each.
void CPluginHandler::registerPlugin(const vanto::P<IKUVPlugin>& active,
                                    const vanto::P<IKUVPlugin>& inProcess) {
    m_active.push_back(active);
    m_inProcess.push_back(inProcess);
}

bool CPluginHandler::loadPlugin(const vanto::String& name) {
    try {
        // The name comes without its ending: "kuv2_ffmpeg" becomes "kuv2_ffmpeg.dll", looked up in
        // the application's folder. If the application's place is unknown, the relative name is
        // used alone.
        vanto::CStringFormat fileName{vanto::String(u"%s.dll")};
        fileName.doString(name);
        const vanto::P<vanto::IURI> application = vanto::getSystem()->getApplicationUri();
        const vanto::P<vanto::IURI> folder =
            application ? application->getFolderURI() : vanto::P<vanto::IURI>();
        // The file name is plain text, so characters with a meaning in a URI, such as # or %, must
        // be escaped before it is parsed.
        const vanto::CURI relative(vanto::CURI::escapeAll(fileName.toString()));
        vanto::P<vanto::IURI> libraryURI =
            folder ? vanto::P<vanto::IURI>(vanto::newObject<vanto::CURI>(*folder, relative))
                   : vanto::P<vanto::IURI>(vanto::newObject<vanto::CURI>(relative));
        const vanto::P<CPluginModule> module =
            vanto::newObject<CPluginModule>(m_context, libraryURI);
        // Even in boxed mode the library is loaded here first, since the module supplies the
        // plug-in's name and later its extensions. Both objects exist before registerPlugin runs,
        // so a failure while making either leaves the lists unchanged.
        if (m_boxed) {
            const vanto::String boxedName = module->getPluginName().toUTF16();
            registerPlugin(vanto::newObject<CPluginModuleBoxed>(m_context, boxedName), module);
        } else {
            registerPlugin(module, module);
        }
        return true;
    } catch (const CKUVError& error) {
        // Only CKUVError is turned into a log entry and false; other exceptions pass on to the
        // caller, and so out of the constructor. The two doString calls fill the placeholders in
        // order, title and then message.
        vanto::CStringFormat message{vanto::String(u"Error while loading DLL: %s - %s")};
        message.doString(error.getTitle());
        message.doString(error.getMessage());
        if (const vanto::P<ILogManager> log = m_context->getLogManager()) {
            log->log(kLogError, message.toString());
        }
        return false;
    }
}

vanto::P<IPluginExtensions> CPluginHandler::getValidExtensions(std::int32_t nTypes) {
    const vanto::P<CPluginExtensions> result = vanto::newObject<CPluginExtensions>();
    // The image bit wins over all others: a mask of 5 still gives only the fixed image list, and
    // no plug-in is asked.
    if (nTypes & kTypeImage) {
        for (const char16_t* extension : kImageExtensions) {
            result->addExtension(extension);
        }
        return result;
    }
    // Lists are merged in load order through addExtension, so an extension that two plug-ins share
    // appears once, at its first place.
    for (const vanto::P<IKUVPlugin>& plugin : m_inProcess) {
        const vanto::P<IPluginExtensions> list = plugin->getValidExtensions(nTypes);
        const std::int32_t count = list ? list->getCount() : 0;
        for (std::int32_t i = 0; i < count; ++i) {
            result->addExtension(list->getExtension(i));
        }
    }
    return result;
}

vanto::P<ISource> CPluginHandler::openSource(const vanto::P<vanto::IURI>& uri,
                                             const SSourceParams* params) {
    // The mask is 1 | 2 = 3, so either kind of source will do and no typed check follows.
    return openWithMask(uri, kTypeVideoSource | kTypeAudioSource, params);
}

vanto::P<IVideoSource> CPluginHandler::openVideoSource(const vanto::P<vanto::IURI>& uri,
                                                       const SSourceParams* params) {
    // The mask narrows the search, and the cast then makes sure that the object found really
    // offers the interface.
    return typed<IVideoSource>(openWithMask(uri, kTypeVideoSource, params), castToVideoSource);
}

vanto::P<IAudioSource> CPluginHandler::openAudioSource(const vanto::P<vanto::IURI>& uri,
                                                       const SSourceParams* params) {
    return typed<IAudioSource>(openWithMask(uri, kTypeAudioSource, params), castToAudioSource);
}

vanto::P<IAudioSource> CPluginHandler::openAudioSource(const vanto::P<vanto::IURI>& uri,
                                                       std::int32_t sampleRate,
                                                       std::int32_t channelCount,
                                                       std::int32_t bytesPerSample, bool keepOpen) {
    // Copying from null gives a zeroed block with nSize already 32, so the fields not set below
    // stay 0, which for the picture limits means no limit.
    SSourceParams block = copySourceParams(nullptr);
    block.bDontClose = keepOpen;
    block.nSampleRate = sampleRate;
    block.nChannelCount = channelCount;
    block.nBytesPerSample = bytesPerSample;
    return openAudioSource(uri, &block);
}

vanto::P<IFormat> CPluginHandler::createFormat(const vanto::P<vanto::IURI>& uri,
                                               const SFormatParams* params) {
    return createWithMask(uri, kTypeVideoFormat | kTypeAudioFormat, params);
}

vanto::P<IVideoFormat> CPluginHandler::createVideoFormat(const vanto::P<vanto::IURI>& uri,
                                                         const SFormatParams* params) {
    return typed<IVideoFormat>(createWithMask(uri, kTypeVideoFormat, params), castToVideoFormat);
}

vanto::P<IAudioFormat> CPluginHandler::createAudioFormat(const vanto::P<vanto::IURI>& uri,
                                                         const SFormatParams* params) {
    return typed<IAudioFormat>(createWithMask(uri, kTypeAudioFormat, params), castToAudioFormat);
}

vanto::P<IAudioFormat> CPluginHandler::createAudioFormat(const vanto::P<vanto::IURI>& uri,
                                                         std::int32_t sampleRate,
                                                         std::int32_t channelCount,
                                                         std::int32_t bytesPerSample,
                                                         std::int32_t) {
    // As for sources, the null copy supplies a zero block with nSize 120, so the video slots stay
    // 0.
    SFormatParams block = copyFormatParams(nullptr);
    block.nSampleRate = sampleRate;
    block.nChannelCount = channelCount;
    block.nBytesPerSample = bytesPerSample;
    return createAudioFormat(uri, &block);
}

vanto::P<vanto::IMemoryBlock> CPluginHandler::getPictureRGB(const vanto::P<vanto::IURI>& uri,
                                                            double seconds, std::int32_t* width,
                                                            std::int32_t* height) {
    const vanto::P<IVideoSource> source = openVideoSource(uri, nullptr);
    if (!source) {
        return nullptr;
    }
    // The source is opened before its duration is read and before any skip.
    source->open();
    const double duration = source->getDuration();
    // A time past the end moves to one second before it: 90 in a 60-second file becomes 59. If the
    // file is shorter than a second the result is negative, the skip is left out and the first
    // picture is taken.
    if (seconds > duration) {
        seconds = duration - 1.0;
    }
    if (seconds > 0) {
        source->skipToTime(seconds);
    }
    const vanto::P<IKUVPicture> picture = source->getNextPicture();
    if (!picture) {
        return nullptr;
    }
    const std::int32_t pictureWidth = picture->getWidth();
    const std::int32_t pictureHeight = picture->getHeight();
    // Either pointer may be null. They are written only once a picture has come, so an empty
    // return leaves them untouched.
    if (width) {
        *width = pictureWidth;
    }
    if (height) {
        *height = pictureHeight;
    }
    // The source's size, clipped to the picture that actually came.
    const std::int32_t w = std::clamp(source->getWidth(), 0, pictureWidth);
    // A source of 640 x 360 whose picture is 640 x 368 yields 360 rows, while the reported height
    // is the picture's 368. A negative source size counts as 0.
    const std::int32_t h = std::clamp(source->getHeight(), 0, pictureHeight);
    return picture->getRGB(0, 0, w, h);
}

vanto::P<IPluginHandler> createPluginHandler(const vanto::P<IKUVContext>& context, bool boxed) {
    return vanto::newObject<CPluginHandler>(context, boxed);
}

}  // namespace kuv2::common
