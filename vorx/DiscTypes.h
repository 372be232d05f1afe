#pragma once
// What the disc-writing component knows of its disc types 0-19 (CD-ROM ... HDDVD-RW): names,
// categories (0 CD, 1 DVD, 2 Blu-ray, 3 HD DVD), what can be written and erased, the primary
// type of each type, the capacities of the formats of a type and the speed unit of its medium.
// Plain functions over a constant table; any thread.

#include <cstdint>

namespace vorx {

inline constexpr int32_t kDiscTypeCount = 20;

// The type's name ("UNKNOWN" for a number outside 0-19).
const char* discTypeName(int32_t type);
// 0 CD, 1 DVD, 2 Blu-ray, 3 HD DVD; -1 for a number outside 0-19.
int32_t discTypeCategory(int32_t type);
bool isDiscTypeROM(int32_t type);
bool isDiscTypeRewriteable(int32_t type);
bool isDiscTypeWriteable(int32_t type);
// Writeable and rewriteable: the medium can be blanked for a new write.
bool isDiscTypeEraseable(int32_t type);
// Writeable media whose last session can be closed for good: the sequential ones (CD-R, CD-RW,
// DVD-R, DVD+R and their double-layer kinds, BD-R, HD DVD-R). Overwritable media (DVD-RAM,
// DVD+RW, DVD-RW, BD-RE, HD DVD-RW) and pressed discs cannot be.
bool canDiscTypeBeFinalized(int32_t type);
// The type that stands for a type in lists (the restricted-overwrite DVD-RW is a DVD-RW, the
// layer-jump DVD-R DL a DVD-R DL, the random-recording BD-R a BD-R); itself otherwise, and
// the number itself outside 0-19.
int32_t primaryDiscType(int32_t type);

// Capacity in 2048-byte sectors of the largest format of the type that holds at most
// hintSectors sectors; with a negative hint the largest format, with a hint below every
// format the smallest one. 0 for a number outside 0-19.
int64_t maximumDiscCapacity(int32_t type, int64_t hintSectors);

// Kilobytes per second of speed 1x on the type's medium: 176 for CD (and outside 0-19),
// 1385 for DVD and HD DVD, 4496 for Blu-ray.
double speedUnitKBs(int32_t type);
// The speed as a multiple of 1x of the type's medium.
double kbsSpeedToXSpeed(double speedKBs, int32_t type);

}  // namespace vorx
