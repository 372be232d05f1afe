#pragma once

#include <cstdint>

// Writes the debug trace line "zub_trace: FILE (LINE)" (with " c=COMMENT" when a comment is
// given) once the start has switched the trace on; nothing before. Any thread.
void appTrace(std::int32_t line, const char* sourceFile, const char* comment = nullptr);

#define KELVAD_TRACE(...) appTrace(__LINE__, __FILE__ __VA_OPT__(, ) __VA_ARGS__)
