/*
 * Fills the table of converter makers with the MP3 and WMA stream converter functions.
 */
#include "kelvad/audio/AudioConverterReadStream.h"

SConverterMakers defaultConverterMakers() {
    return SConverterMakers{
        .mp3 = CreateMP3StreamConverter,
        .wma = CreateWMAStreamConverter,
        .mp3Ex = CreateMP3StreamConverterEx,
        .wmaEx = CreateWMAStreamConverterEx,
    };
}
