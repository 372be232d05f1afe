#pragma once
// The project types whose discs hold no data session of the project's own: audio discs,
// copies, disc images, video and audio CD types and finalizing. Their writes are not
// multisession by default and are verified only where the disc turns out to hold data.

#include <cstdint>

bool isSessionlessProjectType(std::int32_t type);
