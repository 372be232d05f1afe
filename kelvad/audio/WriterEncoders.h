#pragma once
// The six encoders over the media framework's writers, and what the rip settings offer of
// them.

#include <vector>

#include "kelvad/audio/FrameworkWriterEncoder.h"

// FLAC ("kuv2_flac"): quality and bit rate unused.
class CFLACEncoder : public CFrameworkWriterEncoder {
protected:
    const char16_t* ClassName() const override { return u"CFLACEncoder"; }
    vanto::P<kuv2::common::IAudioFormat> CreateWriter(const vanto::P<kuv2::common::IKUVContext>&,
                                                      const vanto::P<vanto::IURI>&, int,
                                                      int) override;
};

// Monkey's Audio ("kuv2_ape"): its writer refuses to open on this system, so Open fails.
class CAPEEncoder : public CFrameworkWriterEncoder {
protected:
    const char16_t* ClassName() const override { return u"CAPEEncoder"; }
    vanto::P<kuv2::common::IAudioFormat> CreateWriter(const vanto::P<kuv2::common::IKUVContext>&,
                                                      const vanto::P<vanto::IURI>&, int,
                                                      int) override;
};

// Ogg Vorbis ("kuv2_vorbis"): the bit rate, minimum and maximum -1.
class COGGEncoder : public CFrameworkWriterEncoder {
protected:
    const char16_t* ClassName() const override { return u"COGGEncoder"; }
    vanto::P<kuv2::common::IAudioFormat> CreateWriter(const vanto::P<kuv2::common::IKUVContext>&,
                                                      const vanto::P<vanto::IURI>&, int,
                                                      int) override;
    void ConfigureWriter(kuv2::common::IAudioFormat& writer, double, int bitRate) override {
        writer.setAudioBitRate(bitRate, -1, -1);
    }
};

// Ogg Opus ("kuv2_opus"): the bit rate, minimum and maximum -1.
class COPUSEncoder : public CFrameworkWriterEncoder {
protected:
    const char16_t* ClassName() const override { return u"COPUSEncoder"; }
    vanto::P<kuv2::common::IAudioFormat> CreateWriter(const vanto::P<kuv2::common::IKUVContext>&,
                                                      const vanto::P<vanto::IURI>&, int,
                                                      int) override;
    void ConfigureWriter(kuv2::common::IAudioFormat& writer, double, int bitRate) override {
        writer.setAudioBitRate(bitRate, -1, -1);
    }
};

// WAV ("kuv2_wav"): quality and bit rate unused.
class CWAVEncoder : public CFrameworkWriterEncoder {
protected:
    const char16_t* ClassName() const override { return u"CWAVEncoder"; }
    vanto::P<kuv2::common::IAudioFormat> CreateWriter(const vanto::P<kuv2::common::IKUVContext>&,
                                                      const vanto::P<vanto::IURI>&, int,
                                                      int) override;
};

// WMA ("kuv2_wmf"): the quality (above 0 asks for a quality format).
class CWMAEncoder : public CFrameworkWriterEncoder {
protected:
    const char16_t* ClassName() const override { return u"CWMAEncoder"; }
    vanto::P<kuv2::common::IAudioFormat> CreateWriter(const vanto::P<kuv2::common::IKUVContext>&,
                                                      const vanto::P<vanto::IURI>&, int,
                                                      int) override;
    void ConfigureWriter(kuv2::common::IAudioFormat& writer, double quality, int) override {
        writer.setAudioQuality(quality);
    }
};

// Whether WMA files can be written (FFmpeg's wmav2 encoder and ASF muxer are there); asked
// once per process. Without them the run report gets "Could not load wmvcore.dll".
bool isWmaWriterAvailable();

// The bit rates offered for Ogg Vorbis and Opus, highest first.
std::vector<int> vorbisBitrates();
std::vector<int> opusBitrates();
