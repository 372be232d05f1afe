#pragma once
// The process-wide list of MP3 output formats, its lookup and the choice of a format for a
// wanted bit rate. Filled once from the audio compression layer on first use (thread-safe),
// never changed afterwards.

#include <string>
#include <vector>

#include "kelvad/audio/Mp3Acm.h"

struct SMp3CatalogueEntry {
    SMpegLayer3WaveFormat format;
    HACMDRIVERID driver = 0;

    int BitRate() const { return static_cast<int>(format.nAvgBytesPerSec * 8); }
};

using Mp3Catalogue = std::vector<SMp3CatalogueEntry>;

// The catalogue built from enumerated formats: only MPEG Layer-3 formats (tag 85, cbSize 12),
// none whose description holds both "abr" and "vbr" (any case), and the first of formats with
// the same rate, channels and bit rate.
Mp3Catalogue buildMp3Catalogue(const std::vector<SAcmFormatDetails>& enumerated);

// On a given catalogue (the operations below use the process-wide one).
int findMP3FormatIn(const Mp3Catalogue& catalogue, int sampleRate, int channels, int bitRate);
int chooseMP3FormatIn(const Mp3Catalogue& catalogue, int bitRate);
std::u16string mp3FormatListXmlOf(const Mp3Catalogue& catalogue);

// The process-wide catalogue itself.
const Mp3Catalogue& processMp3Catalogue();
int getMP3FormatCount();
// The entry at index (0 to count - 1).
const SMp3CatalogueEntry* getMP3Format(int index);
// The first index with exactly that rate, channels and bit rate; -1 when none.
int findMP3Format(int sampleRate, int channels, int bitRate);
// The best entry for the bit rate: the wanted rate and channels follow from it, then the
// nearest fit (see the implementation); -1 for an empty catalogue.
int chooseMP3Format(int bitRate);
// The catalogue as an XML fragment, lines ending in CR LF.
std::u16string getMP3FormatListXml();
