#pragma once
// The words of the drive's sense data: names of the sense keys and texts of the additional
// sense codes, and the engine message a sense stands for.

#include <cstdint>

struct SenseInfo;

// Event codes of a sense.
constexpr int32_t kSenseDriveBusy = -90;
constexpr int32_t kSenseNoMedium = -89;
constexpr int32_t kSenseOther = -91;

// "UNKNOWN" for a key without a name (0Ch and every value above 14).
const char* senseKeyName(int32_t key);
// The text of the exact code and qualifier pair, else "UNKNOWN" (no wildcard families).
const char* additionalSenseText(int32_t asc, int32_t ascq);
// 0 for no additional sense, -90 the drive is busy or becoming ready, -89 no medium, else -91;
// decided by the code and qualifier alone.
int32_t senseEventCode(const SenseInfo& sense);
