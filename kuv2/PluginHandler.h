#pragma once

#include <cstdint>
#include <vector>

#include "kuv2/Context.h"
#include "kuv2/Format.h"
#include "kuv2/Plugin.h"
#include "kuv2/PluginExtensions.h"
#include "kuv2/Source.h"
#include "vanto/core/Exception.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"

namespace kuv2::common {

// The one place where a file becomes a source or a format: asks its plug-ins in turn until
// one delivers an object that works, remembering in the context which plug-in served a file
// for a type mask and asking that one first the next time. Plug-ins that fail are logged in
// the context's log manager and skipped; no plug-in for a file gives an empty result. The
// typed operations raise vanto::CCastError only when an object came back without the wanted
// interface. An audio request without sample rate, channel count or bytes per sample raises
// CKUVError before any plug-in is asked. A caller's parameter block is read for its stated
// size, never beyond the handler's own block (32, 120 or 4 bytes).
//
// Opening, creating and further objects hold the handler's lock for their whole run (one
// request at a time); loadPlugin, the extension list and the accessors take no lock and are
// used by the creating thread.
class IPluginHandler : public virtual vanto::IBase {
public:
    // The RGB bytes of the picture at that time; empty (sizes untouched) when no source or
    // picture is there. The rectangle is the source's size clipped to the picture's.
    virtual vanto::P<vanto::IMemoryBlock> getPictureRGB(const vanto::P<vanto::IURI>& uri,
                                                        double seconds, std::int32_t* width,
                                                        std::int32_t* height) = 0;
    virtual vanto::P<ISource> openSource(const vanto::P<vanto::IURI>& uri,
                                         const SSourceParams* params) = 0;
    virtual vanto::P<IVideoSource> openVideoSource(const vanto::P<vanto::IURI>& uri,
                                                   const SSourceParams* params) = 0;
    virtual vanto::P<IAudioSource> openAudioSource(const vanto::P<vanto::IURI>& uri,
                                                   const SSourceParams* params) = 0;
    virtual vanto::P<IAudioSource> openAudioSource(const vanto::P<vanto::IURI>& uri,
                                                   std::int32_t sampleRate,
                                                   std::int32_t channelCount,
                                                   std::int32_t bytesPerSample, bool keepOpen) = 0;
    virtual vanto::P<IFormat> createFormat(const vanto::P<vanto::IURI>& uri,
                                           const SFormatParams* params) = 0;
    virtual vanto::P<IVideoFormat> createVideoFormat(const vanto::P<vanto::IURI>& uri,
                                                     const SFormatParams* params) = 0;
    virtual vanto::P<IAudioFormat> createAudioFormat(const vanto::P<vanto::IURI>& uri,
                                                     const SFormatParams* params) = 0;
    // The fifth argument is ignored.
    virtual vanto::P<IAudioFormat> createAudioFormat(const vanto::P<vanto::IURI>& uri,
                                                     std::int32_t sampleRate,
                                                     std::int32_t channelCount,
                                                     std::int32_t bytesPerSample,
                                                     std::int32_t ignored) = 0;
    virtual vanto::P<vanto::IBase> createObject(const vanto::P<vanto::IURI>& uri,
                                                const SObjectParams* params) = 0;
    // The extensions of the loaded plug-ins for the kinds; with bit 4 (image) exactly "bmp",
    // "jpg", "png", "tiff".
    virtual vanto::P<IPluginExtensions> getValidExtensions(std::int32_t nTypes) = 0;
    // Loads the plug-in of that name; false (logged) when it cannot be loaded.
    virtual bool loadPlugin(const vanto::String& name) = 0;
    virtual bool isBoxed() = 0;
    virtual std::int32_t getPluginCount() = 0;
    // index runs from 0 to getPluginCount() - 1.
    virtual vanto::P<IKUVPlugin> getPlugin(std::int32_t index) = 0;
    // Whether a remembered plug-in's source is opened once to test it (default true).
    virtual void setVerifyPreferred(bool verify) = 0;
    virtual bool getVerifyPreferred() = 0;
    // Whether a source asked for one kind is probed for both first (default false).
    virtual void setProbeBothKinds(bool probe) = 0;
    virtual bool getProbeBothKinds() = 0;
};

// The plug-in handler (see IPluginHandler). Active plug-ins are asked to create objects; the
// in-process plug-in of the same index answers extension lists and probes formats (the same
// object unless boxed). The remembered plug-ins live in the context's property table: group =
// type mask, key = URI, value = plug-in name.
class CPluginHandler : public IPluginHandler, public vanto::CObject {
public:
    // A handler without a context makes an audio context of its own.
    CPluginHandler(const vanto::P<IKUVContext>& context, bool boxed);
    ~CPluginHandler() override;

    vanto::P<vanto::IMemoryBlock> getPictureRGB(const vanto::P<vanto::IURI>& uri, double seconds,
                                                std::int32_t* width, std::int32_t* height) override;
    vanto::P<ISource> openSource(const vanto::P<vanto::IURI>& uri,
                                 const SSourceParams* params) override;
    vanto::P<IVideoSource> openVideoSource(const vanto::P<vanto::IURI>& uri,
                                           const SSourceParams* params) override;
    vanto::P<IAudioSource> openAudioSource(const vanto::P<vanto::IURI>& uri,
                                           const SSourceParams* params) override;
    vanto::P<IAudioSource> openAudioSource(const vanto::P<vanto::IURI>& uri,
                                           std::int32_t sampleRate, std::int32_t channelCount,
                                           std::int32_t bytesPerSample, bool keepOpen) override;
    vanto::P<IFormat> createFormat(const vanto::P<vanto::IURI>& uri,
                                   const SFormatParams* params) override;
    vanto::P<IVideoFormat> createVideoFormat(const vanto::P<vanto::IURI>& uri,
                                             const SFormatParams* params) override;
    vanto::P<IAudioFormat> createAudioFormat(const vanto::P<vanto::IURI>& uri,
                                             const SFormatParams* params) override;
    vanto::P<IAudioFormat> createAudioFormat(const vanto::P<vanto::IURI>& uri,
                                             std::int32_t sampleRate, std::int32_t channelCount,
                                             std::int32_t bytesPerSample,
                                             std::int32_t ignored) override;
    vanto::P<vanto::IBase> createObject(const vanto::P<vanto::IURI>& uri,
                                        const SObjectParams* params) override;
    vanto::P<IPluginExtensions> getValidExtensions(std::int32_t nTypes) override;
    bool loadPlugin(const vanto::String& name) override;
    bool isBoxed() override { return m_boxed; }
    std::int32_t getPluginCount() override { return static_cast<std::int32_t>(m_active.size()); }
    vanto::P<IKUVPlugin> getPlugin(std::int32_t index) override {
        return m_active.at(static_cast<std::size_t>(index));
    }
    void setVerifyPreferred(bool verify) override { m_verifyPreferred = verify; }
    bool getVerifyPreferred() override { return m_verifyPreferred; }
    void setProbeBothKinds(bool probe) override { m_probeBothKinds = probe; }
    bool getProbeBothKinds() override { return m_probeBothKinds; }

    // Appends a plug-in: the one asked to create objects and the in-process one of the same
    // library.
    virtual void registerPlugin(const vanto::P<IKUVPlugin>& active,
                                const vanto::P<IKUVPlugin>& inProcess);

private:
    // The searches; each runs with the lock held.
    vanto::P<ISource> openWithMask(const vanto::P<vanto::IURI>& uri, std::int32_t mask,
                                   const SSourceParams* params);
    vanto::P<IFormat> createWithMask(const vanto::P<vanto::IURI>& uri, std::int32_t mask,
                                     const SFormatParams* params);
    // The search of formats and further objects: the remembered plug-in, then every plug-in
    // listing the extension (formats probed in process first). make(plugin, flag) asks one
    // plug-in.
    template <class T, class Make>
    vanto::P<T> createBySearch(const vanto::P<vanto::IURI>& uri, std::int32_t mask, Make make);
    vanto::P<ISource> tryRemembered(const vanto::P<vanto::IURI>& uri, std::int32_t mask,
                                    const SSourceParams& block);
    vanto::P<ISource> trySource(std::size_t index, const vanto::P<vanto::IURI>& uri,
                                std::int32_t mask, const SSourceParams& block);
    // The file's extension without dot and temporary suffix, for the extension match.
    vanto::String extensionOf(const vanto::P<vanto::IURI>& uri);
    bool listsExtension(std::size_t index, std::int32_t mask, const vanto::String& extension);
    void logFailure(const char16_t* format, const vanto::P<vanto::IURI>& uri, std::size_t index,
                    const vanto::CException* error);

    std::vector<vanto::P<IKUVPlugin>> m_active;
    std::vector<vanto::P<IKUVPlugin>> m_inProcess;
    vanto::P<IKUVContext> m_context;
    bool m_boxed;
    bool m_verifyPreferred = true;
    bool m_probeBothKinds = false;
    vanto::P<vanto::IMutex> m_lock;
};

// A plug-in handler over the context (which must not be empty). In process, each plug-in is
// loaded once and asked directly; boxed, the objects are made in child processes (through the
// boxed factory, BoxedFactory.h) while the in-process modules answer extension lists and
// probe formats. Without plug-in names in the context it loads "kuv2_ffmpeg",
// "kuv2_dsgraph" and "kuv2_decmpa" (those that load).
vanto::P<IPluginHandler> createPluginHandler(const vanto::P<IKUVContext>& context, bool boxed);

}  // namespace kuv2::common
