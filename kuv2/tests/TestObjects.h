/*
 * Replaces real media with scripted objects. A test fills the public fields of CScriptedSource or
 * the script functions of CRecordingPlugin, passes the object to the code under test and then
 * reads back positions, skips, parameter blocks and journal lines. One journal vector can serve
 * several sources and plug-ins, so it shows the order of calls across them; the test owns it and
 * must keep it alive while they are in use. The chunk and picture builders number their contents,
 * so that a lost or moved byte or pixel shows by its value.
 */
#pragma once

// Sources, pictures and plug-ins for the tests: they record what they are asked and answer
// from scripts, so that the handler's and the reader's decisions show.

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kuv2/AudioChunk.h"
#include "kuv2/Format.h"
#include "kuv2/KUVError.h"
#include "kuv2/Pictures.h"
#include "kuv2/Plugin.h"
#include "kuv2/PluginExtensions.h"
#include "kuv2/Source.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Object.h"
#include "vanto/core/URI.h"

namespace kuv2::testing {

using vanto::P;

inline std::string text(const vanto::String& value) {
    return value.toUTF8().toStdString();
}

inline P<vanto::IURI> fileURI(const char* path) {
    return vanto::newObject<vanto::CURI>(vanto::String::fromUTF8(path));
}

// A source of both kinds over scripted chunks and pictures.
class CScriptedSource : public common::IVideoSource,
                        public common::IAudioSource,
                        public vanto::CObject {
public:
    bool opensOK = true;       // what open does to isOpened
    bool throwOnOpen = false;  // open raises CKUVError instead
    std::vector<P<audio::IAudioChunk>> chunks;
    bool nullChunkBeforeEnd = false;  // one empty chunk while not at the end
    std::vector<P<common::IKUVPicture>> pictures;
    std::int32_t width = 0;
    std::int32_t height = 0;
    double duration = 10.0;
    std::int32_t sampleRate = 44100;
    std::int32_t channels = 2;
    std::int32_t bytesPerSample = 2;
    // Not owned; while it is null, note drops the calls. Only open and close are written to it.
    std::vector<std::string>* journal = nullptr;  // calls, in order
    std::vector<double> skips;
    std::size_t nextChunk = 0;
    std::size_t nextPicture = 0;
    bool opened = false;

    void note(const std::string& call) {
        if (journal) {
            journal->push_back(call);
        }
    }

    bool isOpened() override { return opened; }
    void open() override {
        note("open");
        if (throwOnOpen) {
            // Raised after the journal entry and before opened changes, so the attempt is on
            // record and the source keeps its earlier state.
            throw common::CKUVError(u"cannot open");
        }
        // With opensOK false the call returns normally and isOpened still answers false: a failure
        // that the caller finds only by asking.
        opened = opensOK;
    }
    void close() override {
        note("close");
        opened = false;
    }
    // Records the time and leaves nextChunk and nextPicture alone, so reading goes on with the
    // next scripted item whatever time was asked for.
    void skipToTime(double time) override { skips.push_back(time); }
    double getDuration() override { return duration; }
    std::int32_t getBufferStatus() override { return 100; }
    // The end needs both lists used up and no empty chunk pending. With two chunks read, no
    // pictures and nullChunkBeforeEnd still set, the answer is false; leftover pictures hold it at
    // false too, even for a test that reads only sound.
    bool isEOF() override {
        return nextChunk >= chunks.size() && !nullChunkBeforeEnd && nextPicture >= pictures.size();
    }
    void setStartTime(double) override {}
    double getStartTime() override { return 0.0; }
    P<vanto::IURI> getURI() override { return nullptr; }
    vanto::String getPluginName() override { return u"scripted"; }

    void setMaxSize(std::int32_t, std::int32_t) override {}
    std::int32_t getWidth() override { return width; }
    std::int32_t getHeight() override { return height; }
    double peekNextPictureTimestamp() override { return 0.0; }
    P<common::IKUVPicture> getNextPicture() override {
        return nextPicture < pictures.size() ? pictures[nextPicture++] : nullptr;
    }
    std::int32_t getPixelAspectNum() override { return 1; }
    std::int32_t getPixelAspectDen() override { return 1; }
    double getFrameDuration() override { return 0.04; }
    std::int32_t getFrameRateNum() override { return 25; }
    std::int32_t getFrameRateDen() override { return 1; }

    P<common::IAudioStreamInfos> getAudioStreamInfos() override { return nullptr; }
    void setAudioStream(std::int32_t) override {}
    P<audio::IAudioChunk> getNextAudioChunk() override {
        // The flag clears itself, so the empty answer comes once, at the next call and ahead of
        // the remaining chunks. With one chunk A and the flag set, successive calls give null, A,
        // null; after the first of these nulls isEOF is false, after the second it is true if no
        // pictures are left.
        if (nullChunkBeforeEnd) {
            nullChunkBeforeEnd = false;
            return nullptr;
        }
        return nextChunk < chunks.size() ? chunks[nextChunk++] : nullptr;
    }
    std::int32_t getSampleRate() override { return sampleRate; }
    std::int32_t getChannelCount() override { return channels; }
    std::int32_t getBytesPerSample() override { return bytesPerSample; }
    std::int32_t getChannelConfiguration() override { return -1; }
};

// A chunk of count bytes counting up from first (mod 256).
inline P<audio::IAudioChunk> countingChunk(std::int32_t count, std::int32_t first) {
    P<vanto::IMemoryBlock> block = vanto::newObject<vanto::CMemoryBlock>(count);
    for (std::int32_t i = 0; i < count; ++i) {
        // The cast keeps the low eight bits: count 4 and first 254 give 254, 255, 0, 1.
        block->getData()[i] = static_cast<std::uint8_t>(first + i);
    }
    return audio::newAudioChunk(0.0, block);
}

// An RGB picture whose pixel i holds the bytes (i, i >> 8, 7, 255).
inline P<common::CRGBPicture> numberedPicture(std::int32_t width, std::int32_t height,
                                              bool flipped = false) {
    P<vanto::IMemoryBlock> block = vanto::newObject<vanto::CMemoryBlock>(width * height * 4);
    for (std::int32_t i = 0; i < width * height; ++i) {
        // The first two bytes hold the pixel number, low byte first: pixel 300 becomes (44, 1, 7,
        // 255), as 300 = 1 * 256 + 44. Numbers stay distinct up to 65536 pixels.
        block->getData()[4 * i] = static_cast<std::uint8_t>(i);
        block->getData()[4 * i + 1] = static_cast<std::uint8_t>(i >> 8);
        block->getData()[4 * i + 2] = 7;
        block->getData()[4 * i + 3] = 255;
    }
    // The flag is only passed on; the bytes are numbered in memory order either way.
    return vanto::newObject<common::CRGBPicture>(nullptr, 0.0, block, width, height, flipped);
}

// A plug-in that records every request in a journal shared by the test, lists the given
// extensions and answers tryCreateSource through a script.
class CRecordingPlugin : public common::IKUVPlugin, public vanto::CObject {
public:
    using SourceScript =
        std::function<P<common::ISource>(std::int32_t nTypes, const common::SSourceParams&)>;

    CRecordingPlugin(std::string name, std::vector<std::string> extensions,
                     std::vector<std::string>& journal)
        : m_name(std::move(name)), m_extensions(std::move(extensions)), m_journal(journal) {}

    SourceScript sourceScript;
    std::function<P<common::IFormat>()> formatScript;
    std::vector<common::SSourceParams> sourceBlocks;
    std::vector<common::SFormatParams> formatBlocks;

    vanto::String getPluginName() override { return vanto::String::fromUTF8(m_name.c_str()); }
    std::int32_t getValidTypes() override { return 3; }
    // Ignores the requested types and builds a new list from the same extensions at each call.
    P<common::IPluginExtensions> getValidExtensions(std::int32_t) override {
        P<common::CPluginExtensions> list = vanto::newObject<common::CPluginExtensions>();
        for (const std::string& extension : m_extensions) {
            list->addExtension(vanto::String::fromUTF8(extension.c_str()));
        }
        return list;
    }
    P<common::ISource> tryCreateSource(const P<vanto::IURI>&, std::int32_t nTypes, bool,
                                       const common::SSourceParams* params) override {
        // Written before the script runs, so a request whose script throws is still in the
        // journal. A plug-in named "a" asked for types 2 adds "a.source(2)".
        m_journal.push_back(m_name + ".source(" + std::to_string(nTypes) + ")");
        // Copies the block, so the test can inspect it after the caller's own is gone. The pointer
        // is dereferenced unchecked: callers must pass parameters.
        sourceBlocks.push_back(*params);
        // Without a script the plug-in declines by returning null.
        return sourceScript ? sourceScript(nTypes, *params) : nullptr;
    }
    P<common::IFormat> tryCreateFormat(const P<vanto::IURI>&, std::int32_t nTypes, bool flag,
                                       const common::SFormatParams* params) override {
        // The flag is part of the line, for example "a.format(4,true)", so a test can tell
        // requests apart that differ in it alone.
        m_journal.push_back(m_name + ".format(" + std::to_string(nTypes) + "," +
                            (flag ? "true" : "false") + ")");
        formatBlocks.push_back(*params);
        return formatScript ? formatScript() : nullptr;
    }
    P<vanto::IBase> createObject(const P<vanto::IURI>&, const common::SObjectParams*) override {
        m_journal.push_back(m_name + ".object");
        return nullptr;
    }

private:
    std::string m_name;
    std::vector<std::string> m_extensions;
    // A reference, so the vector must outlive the plug-in.
    std::vector<std::string>& m_journal;
};

}  // namespace kuv2::testing
