#pragma once
// The encoder the ripping thread writes a track with, by effective output format, and what
// the run report names of it.

#include <cstdint>
#include <memory>
#include <string>

#include "kelvad/audio/AudioSink.h"

// A new encoder of the format: WAV, WMA, MP3, FLAC, Ogg Vorbis, Opus, Monkey's Audio; WAV for
// any other number.
std::unique_ptr<IAudioSink> makeRipEncoder(std::int32_t format);
// Whether the encoder of the format is opened with the WMA flag.
bool isRipWmaFormat(std::int32_t format);
// The run report's format attribute: "wma" for WMA, "wav" for every other format.
const char* ripReportFormatName(std::int32_t format);
