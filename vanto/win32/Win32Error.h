#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

// The error codes of the system layer. Errors of the operating system arrive as errno values
// and are carried as these codes, which the framework's callers test on; an errno value
// without a code of its own is carried as kErrnoCodeBase plus the errno value.
inline constexpr std::uint32_t kErrorSuccess = 0;
inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorPathNotFound = 3;
inline constexpr std::uint32_t kErrorTooManyOpenFiles = 4;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorInvalidHandle = 6;
inline constexpr std::uint32_t kErrorNotEnoughMemory = 8;
inline constexpr std::uint32_t kErrorNotSameDevice = 17;
inline constexpr std::uint32_t kErrorNoMoreFiles = 18;
inline constexpr std::uint32_t kErrorWriteProtect = 19;
inline constexpr std::uint32_t kErrorNotReady = 21;
inline constexpr std::uint32_t kErrorSharingViolation = 32;
inline constexpr std::uint32_t kErrorLockViolation = 33;
inline constexpr std::uint32_t kErrorNotSupported = 50;
inline constexpr std::uint32_t kErrorFileExists = 80;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorBrokenPipe = 109;
inline constexpr std::uint32_t kErrorBufferOverflow = 111;
inline constexpr std::uint32_t kErrorDiskFull = 112;
inline constexpr std::uint32_t kErrorInsufficientBuffer = 122;
inline constexpr std::uint32_t kErrorInvalidName = 123;
inline constexpr std::uint32_t kErrorDirNotEmpty = 145;
inline constexpr std::uint32_t kErrorBusy = 170;
inline constexpr std::uint32_t kErrorAlreadyExists = 183;
inline constexpr std::uint32_t kErrorBadExeFormat = 193;
inline constexpr std::uint32_t kErrorFilenameExceedsRange = 206;
inline constexpr std::uint32_t kErrorFileTooLarge = 223;
inline constexpr std::uint32_t kErrorPipeBusy = 231;
inline constexpr std::uint32_t kErrorNoData = 232;
inline constexpr std::uint32_t kErrorPipeNotConnected = 233;
inline constexpr std::uint32_t kErrorMoreData = 234;
inline constexpr std::uint32_t kErrorWaitTimeout = 258;
inline constexpr std::uint32_t kErrorDirectory = 267;
inline constexpr std::uint32_t kErrorPipeConnected = 535;
inline constexpr std::uint32_t kErrorOperationAborted = 995;
inline constexpr std::uint32_t kErrorIoPending = 997;
inline constexpr std::uint32_t kErrorIoDevice = 1117;
inline constexpr std::uint32_t kErrorRequestAborted = 1235;
inline constexpr std::uint32_t kErrorTimeout = 1460;
inline constexpr std::uint32_t kErrorCantResolveFilename = 1921;
inline constexpr std::uint32_t kErrnoCodeBase = 0x20000000;

// The code of an errno value (0 for 0).
std::uint32_t win32ErrorOfErrno(int errorNumber);
// The errno value that a code stands for, 0 when none does. Codes that several errno values
// share give the most common one.
int errnoOfWin32Error(std::uint32_t code);
// The code of the calling thread's errno.
std::uint32_t lastWin32Error();

// The system's text for a code, without a final line break; the empty text for a code that
// the system cannot describe.
String win32ErrorText(std::uint32_t code);

// Raises the framework error of a code:
// - codes 2 and 3 (file or path not found): CFileNotFoundError naming the file of the object's
//   URI (its own, or that of the delegate it names) when it has one, and carrying the
//   description unless that is empty;
// - any other code: CError titled "Error" whose message is the system's text when the
//   description is the null text, else the description.
// Every "%ERRORDESC%" of the description is replaced by the system's text, for every code.
[[noreturn]] void throwWin32Error(std::uint32_t code, const String& description,
                                  const IBase* object = nullptr);
// throwWin32Error with the code of an errno value.
[[noreturn]] void throwErrnoError(int errorNumber, const String& description,
                                  const IBase* object = nullptr);

}  // namespace vanto::win32
