#pragma once
// The engine's multi-URL serializer: disc images to and from ISO, CUE/BIN and the
// component's own image files, and projects to and from project files.

#include <string>

#include "vorx/EngineDefaults.h"
#include "vorx/Manager.h"

namespace vorx::engine {

// Identifiers of the serializer's formats.
inline constexpr char kFormatIso[] = "fileformat.discimage.iso";
inline constexpr char kFormatCueBin[] = "fileformat.discimage.cuebin";
inline constexpr char kFormatOwnImage[] = "fileformat.discimage.vorx";
inline constexpr char kFormatProject[] = "fileformat.project.vorx";

// A serializer that reports to manager's message sink; with none it reports to the sink of the
// manager the project area works for at the time of each call. One reference for the caller;
// its operations may run on several threads at once.
IMultiUrlSerializer* makeMultiUrlSerializer(IManager* manager);

// The engine's process-wide serializer, one reference for the caller.
IMultiUrlSerializer* engineMultiUrlSerializer();

// The local path of an engine URL text: "file://" and a path with %XX escapes, or an absolute
// path as it is; empty for anything else.
std::string localPathOfUrl(const std::string& url);

// The entry point VORX_Project_GetGlobalMultiURLSerializer of the engine.
bool getGlobalMultiUrlSerializer(int32_t id, IMultiUrlSerializer** out);

}  // namespace vorx::engine
