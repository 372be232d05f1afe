#pragma once
// Disc-image creators of the engine's projects and the factories that make them: "discimage.iso"
// for data and disc-image projects, "discimage.audiocd" for audio projects, "discimage.videocd"
// for simple-video projects. A creator tells the
// size of its project's image, what media it needs and how much room a target leaves, and
// builds the image through the project.

#include <cstdint>

#include "vorx/EngineDefaults.h"
#include "vorx/Project.h"

namespace vorx::engine {

// The factory of creators for projects of the ISO kind (data, disc image, copy, dump), the
// audio CD kind or the video CD kind; one reference for the caller.
IDiscImageCreatorFactory* makeIsoImageCreatorFactory();
IDiscImageCreatorFactory* makeAudioCdImageCreatorFactory();
IDiscImageCreatorFactory* makeVideoCdImageCreatorFactory();

// What project (one of the engine's projects) needs of the medium it goes onto; one reference
// for the caller, none for another object.
IMediumRequirements* makeProjectRequirements(IInterface* project);

// What a project that reads a disc (a copy or dump) needs of that source disc: a disc of any
// known type with content; one reference for the caller.
IMediumRequirements* makeSourceDiscRequirements();

}  // namespace vorx::engine
