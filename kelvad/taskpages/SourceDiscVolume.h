#pragma once
// The file system of a source disc as an engine volume: the ISO/Joliet tree of the disc's last
// data session, read from the disc in a drive.

#include "vorx/Drive.h"
#include "vorx/FileSystem.h"
#include "vorx/Manager.h"

// The volume of the last session with a data track on the medium in the drive; none without a
// medium, without a data session or when its file system cannot be read. createIsoFilesystem
// is the engine's ISO file-system entry point. Blocks while the disc is read.
vorx::Ref<vorx::IVolume> openSourceDiscVolume(
    vorx::IManager* manager, vorx::IDrive* drive,
    vorx::IInterface* (*createIsoFilesystem)(vorx::IManager* manager));
