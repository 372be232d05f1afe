#pragma once
// Moving and locking the tray of a drive opened through a driver. Each step is reported to
// the context's sink as it begins and as it ends.

#include "legacy/writer/DeviceFactory.h"

// Ejects; false (reported) when the drive refused.
bool openTray(DeviceContext& ctx);
// Loads; false (reported) when the drive refused.
bool closeTray(DeviceContext& ctx);
// Counted: every lock raises the count, every unlock lowers it (never below 0); the drive
// keeps the medium locked while the count is above 0. The count keeps its new value when the
// drive refuses.
bool lockTray(DeviceContext& ctx, bool lock);
