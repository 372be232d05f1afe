#pragma once
// The run report's entries of a rip: the "error" element of a file that could not be written.

#include <cstdint>
#include <string>

#include <tinyxml.h>

class CSessionReport;

// What the report records of a file the ripping thread could not write.
struct SRipWriteError {
    std::int32_t format = 0;
    std::u16string path;
    std::int32_t sampleRate = 0;
    std::int32_t channels = 0;
    double quality = 0;
};

// <error><tw:code value="rip-write-error"/><location ref="file:///..."/>
// <tw:audio-encoding-settings format=".." sample-rate=".." channels=".." quality=".."/></error>
TiXmlElement makeRipWriteErrorElement(const SRipWriteError& error);
// Adds the element to the report, fatal for the current process and marked as shown.
void reportRipWriteError(CSessionReport& report, const SRipWriteError& error);
