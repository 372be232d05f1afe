#pragma once
// The media a project may be written on, as the alternatives of an insert request: "CD",
// "DVD-R or DVD+R", "CD-R, DVD-DL or Blu-ray Disc". Used by the insert-and-options pages of
// multi-disc jobs. GUI thread (texts of the current language).

#include <cstdint>
#include <set>

#include "vanto/core/String.h"

class IInsertDiscHost;

// The names of the disc types (engine numbers 0-19) in their fixed order, each family named
// as a whole where all its types are there, joined with the language's separator and "or".
// The Blu-ray entry is sized for dataSize (bytes) with the host's disc capacities. Empty when
// no listed type is in discTypes.
vanto::String JoinMediumAlternatives(IInsertDiscHost& host, const std::set<std::int32_t>& discTypes,
                                     std::int64_t dataSize);
