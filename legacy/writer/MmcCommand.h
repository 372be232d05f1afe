#pragma once
// The command layer of the writer's MMC drivers: every command block goes through
// executeCommand, failures become readable "MESSAGE" texts for the context's sink, and the
// waits poll the drive on the drive layer's clock while it finishes long operations.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "legacy/writer/DriverContext.h"

// Directions of executeCommand.
enum MmcDirection : int { mmcDataIn = 0, mmcDataOut = 1, mmcNoData = 2 };

// Results of waitOperationComplete.
constexpr int kWaitDone = 0;
constexpr int kWaitDriveError = -94;
constexpr int kWaitTimedOut = -108;

// Progress of a wait in percent.
using WaitProgress = std::function<void(double percent)>;

// Sends the command block (6, 10 or 12 bytes) with the data in the writer device's transfer
// buffer. A timeout of at least one second replaces the opcode's own for this command only.
// With report set, a failure posts the command bytes and the system's error number, and a
// command that succeeds with a unit attention posts its bytes and the SCSI error report.
bool executeCommand(DriverContext& ctx, int cdbLength, const uint8_t* cdb, uint32_t dataLength,
                    int direction, int timeoutSeconds = 0, bool report = true);

// The sense of the last command, fixed or descriptor format; zeros and progress -1 otherwise.
SenseInfo getSenseData(const DriverContext& ctx);
int32_t lastSenseKey(const DriverContext& ctx);
const uint8_t* senseBuffer(const DriverContext& ctx);

uint32_t getCommandTimeout(const DriverContext& ctx, uint8_t opcode);
// Sets the time-out on the writer and the reader device.
void setCommandTimeout(DriverContext& ctx, uint8_t opcode, uint32_t seconds);
// The time-outs a new context starts with: from the drive's time-out page when it offers one
// of 1 to 14 seconds for the configuration commands, else 240 s with 5 s for those.
void initCommandTimeouts(DriverContext& ctx);

// Each byte as "%02X ", bytesPerLine a line, every line ending in "\n".
std::string hexDump(const uint8_t* data, size_t count, size_t bytesPerLine);

// "SCSI_ERROR from [host:target]: KEY - TEXT(k:aa/qq)\nDump:\n..." for the last command.
std::string buildScsiErrorReport(const DriverContext& ctx);
// The report as a "MESSAGE" text of the context's sink.
void postScsiErrorReport(const DriverContext& ctx);
// The sense of the last command as a structured event (key, code, qualifier, words).
void postSenseEvent(const DriverContext& ctx);

bool testUnitReady(DriverContext& ctx);

// Seconds on the drive layer's clock, the start of waitUnitReady.
int64_t mmcClockSeconds();
// 2 ready, 0 the drive answered one of the expected senses (key, code and qualifier
// compared), 1 failed or still not ready after maxSeconds since startTime.
int waitUnitReady(DriverContext& ctx, int64_t startTime, int maxSeconds,
                  const std::vector<SenseInfo>& expected);

// Up to four READ DISC INFORMATION tries, the pauses between them growing by spacing / 4 ms.
bool confirmDiscInformation(DriverContext& ctx, uint32_t spacing);

// Polls until the drive is ready and reads its disc information (kWaitDone), the drive
// reports no medium or a failure (kWaitDriveError, the sense in senseOut), or timeoutMs pass
// (kWaitTimedOut). Progress comes from the sense-key-specific bytes.
int waitOperationComplete(DriverContext& ctx, uint32_t timeoutMs, const WaitProgress& progress,
                          SenseInfo* senseOut);

// Waits while the last session is incomplete: true when it is empty or complete, false when
// damaged or after timeoutMs (0: false at once).
bool waitSessionSettled(DriverContext& ctx, uint32_t timeoutMs);
