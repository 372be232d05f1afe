#pragma once

namespace kuv2::common {

// Registers the process's boxed factory: boxed plug-in handlers then make encapsulated sources
// and formats (each in a child process kuv2_slave of its own) and ask plug-ins in a child.
// The program calls it once at start; calling it again changes nothing.
void installBoxedFactory();

}  // namespace kuv2::common
