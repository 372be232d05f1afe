#pragma once

#include "vanto/core/Ptr.h"
#include "vanto/core/Version.h"

namespace vanto::win32 {

// The version of the running kernel from uname: the numbers of the release text
// (major.minor.patch...) as major, minor, 0, patch, and the display text "<system> <release>"
// (such as "Linux 6.1.0-18-amd64"). Raises CException "Failed to get the version of of the
// operating system" when no version can be read.
P<COSVersionInfo> getOSVersion();

// The version for a system name and release text as uname gives them; raises as above when
// the release does not begin with a number.
P<COSVersionInfo> osVersionFromRelease(const char* systemName, const char* release);

}  // namespace vanto::win32
