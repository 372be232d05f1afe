#pragma once
// The engine's start: it puts its entry points into the component's name table.

namespace vorx::engine {

// Fills the component's name table (vorx/EntryPoints.h) with the entry points the engine
// carries out. Call it once at the start of a program, before anything binds the names; later
// calls do nothing.
void install();

}  // namespace vorx::engine
