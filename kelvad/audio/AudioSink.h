#pragma once
// The encoder interface of the ripping thread and the tag map it hands to the encoders.

#include <map>
#include <string>

// A track's tags: text key ("title", "artist", "albumtitle", "albumartist", "tracknumber",
// "genre", "date", ...) to text value, in key order. Owned by the caller.
using CTagMap = std::map<std::u16string, std::u16string>;

// One encoder writes one audio file from interleaved signed 16-bit little-endian PCM in the
// sample rate and channel count given to Open, then tags it. Calling order: construct, Open
// once, Write per block, Close (or Abort), delete; deleting performs Close. Every failure is
// the boolean result (and an entry in the run report); an encoder never shows a window. An
// encoder belongs to one thread at a time.
class IAudioSink {
public:
    virtual ~IAudioSink() = default;

    // True when the encoder is ready for Write. wma is true only when the caller chose WMA;
    // each encoder ignores what its format does not use. The tag map must outlive Close.
    virtual bool Open(const std::u16string& path, int sampleRate, int channels, bool wma,
                      double quality, int bitRate, const CTagMap* tagMap) = 0;
    // samples: frames x channels x 2 bytes. True when the block went into the file; a false
    // result has removed the file, and Close then answers false.
    virtual bool Write(const void* samples, int frames) = 0;
    // Ends the file and writes its tags; true when the file may be kept. A file whose end
    // could not be written is removed.
    virtual bool Close() = 0;
    // Ends the file without a result.
    virtual void Abort() = 0;
};
