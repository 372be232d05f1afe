#pragma once
// Emptying a rewritable medium, quickly (only what makes the disc look blank) or fully:
// CD-RW and DVD-RW are blanked, DVD+RW is formatted, DVD-RAM and BD-RE are formatted on a
// full erase and then overwritten at their start with an empty file system. The drive is
// locked for the whole operation. Progress arrives in percent (0-100) over all steps.

#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/MmcCommand.h"

// Medium slot M17: true when the medium was erased. A failed command posts its SCSI error
// report; the drive lock is released on every exit.
bool erase(MediumDriver& medium, bool quick, const WaitProgress& progress);
