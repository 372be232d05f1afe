#pragma once
// What the drive says it can do: GET CONFIGURATION features (each asked at most once per
// context), the INQUIRY data, and mode pages read with MODE SENSE(10) and written back with
// MODE SELECT(10); and the probe of the write types the drive accepts.

#include <cstdint>
#include <vector>

#include "legacy/writer/DriverContext.h"

// Write-type bits of supportedWriteTypes.
constexpr uint32_t kWriteTypeTao = 0x1000;
constexpr uint32_t kWriteTypeSao = 0x2000;
constexpr uint32_t kWriteTypeRaw = 0x4000;
constexpr uint32_t kWriteTypeRawSubcode = 0x8000;

// GET CONFIGURATION of all features (requestType 0) or one (2) from startFeature. The whole
// answer, or minLength bytes of it with takeMinLength; its data length field then matches
// what was kept. False (with the report posted) when the command fails or the answer is
// shorter than minLength.
bool getConfiguration(DriverContext& ctx, int requestType, uint16_t startFeature,
                      std::vector<uint8_t>& out, uint32_t minLength, bool takeMinLength,
                      int timeoutSeconds);
// The one-feature answer (8-byte header, then the descriptor) from the context's cache; the
// first use loads every feature the drive lists. Empty when the drive lacks the feature or
// the answer is shorter than minLength.
std::vector<uint8_t> getFeature(DriverContext& ctx, uint32_t featureCode, uint32_t minLength);
// True when the drive lists the profile (current or not).
bool hasProfile(DriverContext& ctx, uint16_t profile);
// The 44 INQUIRY bytes.
bool inquiry(DriverContext& ctx, std::vector<uint8_t>& out);

// Mode data (header, block descriptors, pages) of the page; maxPageLength -1 for the whole
// page, subpage -1 for none.
bool modeSense10(DriverContext& ctx, uint8_t pageByte, int maxPageLength, int subpage,
                 std::vector<uint8_t>& out);
bool modeSense10Large(DriverContext& ctx, uint8_t pageByte, int maxLength, int subpage,
                      std::vector<uint8_t>& out);
// The offset and length of the page inside the first dataLength bytes of the mode data; the
// last page is cut at the end of the data.
bool findModePage(const DriverContext& ctx, const uint8_t* modeData, size_t dataLength,
                  uint8_t pageCode, size_t& pageOffset, size_t& pageLength);
// Clears the medium type (unless kept) and the page's PS bit for MODE SELECT; answers the
// page's offset, or -1.
long preparePageForSelect(const DriverContext& ctx, uint8_t* modeData, size_t dataLength,
                          uint8_t pageCode, bool keepMediumType);

// One page's bytes (limit -1 for all of it) and writing a page back.
bool getModePage(DriverContext& ctx, uint8_t pageCode, int limit, std::vector<uint8_t>& page);
bool setModePage(DriverContext& ctx, const std::vector<uint8_t>& page);

bool getCapabilitiesPage(DriverContext& ctx, std::vector<uint8_t>& out, int maxLength);
bool getCachedCapabilitiesPage(DriverContext& ctx, std::vector<uint8_t>& out);
bool getWriteParametersPage(DriverContext& ctx, std::vector<uint8_t>& out);
bool setWriteParametersPage(DriverContext& ctx, const std::vector<uint8_t>& page);
// The time-out and protect page 1Dh (10 bytes), empty when the drive has none.
std::vector<uint8_t> readTimeoutPage(DriverContext& ctx);

// Sets page 05h to the write type and modes; a refusal is reported as message -50.
bool tryWriteParameters(DriverContext& ctx, int writeType, int multiSession, int trackMode,
                        int dataBlockType);
// The write types the drive accepts (kWriteType* bits), probed once a probe found any.
uint32_t supportedWriteTypes(DriverContext& ctx);
