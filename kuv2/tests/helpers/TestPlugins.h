#pragma once

#include <cstdint>
#include <vector>

// Test plug-ins for the boxed path, linked both into the test program (in process) and into
// the test build of the child program:
// - "kuv2_test": audio and video sources of files named "*.tst" (the content is made up, the
//   file need not exist) and a raw PCM audio format for "*.raw" files. A source named
//   "crash-on-read.tst" ends its process with SIGSEGV at its fourth chunk; "fail-open.tst"
//   raises CKUVError from open.
// - "kuv2_test_exit" and "kuv2_test_hang": the test child ends before it connects, or never
//   connects (see TestSlave.cpp); in process they are plain "kuv2_test" plug-ins.
namespace kuv2::testplugins {

inline constexpr std::int32_t kChunkCount = 10;
inline constexpr std::int32_t kFramesPerChunk = 441;
inline constexpr std::int32_t kPictureCount = 5;
inline constexpr std::int32_t kPictureWidth = 16;
inline constexpr std::int32_t kPictureHeight = 8;
inline constexpr double kPictureInterval = 0.04;

// The bytes of chunk index (16-bit stereo) and of picture index (RGB).
std::vector<std::uint8_t> chunkBytes(std::int32_t index);
std::vector<std::uint8_t> pictureBytes(std::int32_t index);

// Registers the three plug-in names in the linked plug-in table.
void registerTestPlugins();

}  // namespace kuv2::testplugins
