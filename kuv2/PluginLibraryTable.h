#pragma once

#include "kuv2/Context.h"
#include "kuv2/Plugin.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace kuv2::common {

// The create entry of a plug-in library ("kuv2_pluginCreate"): the library's one plug-in
// object for the context, or empty when it cannot be made.
using PluginCreateFunction = vanto::P<IKUVPlugin> (*)(const vanto::P<IKUVContext>& context);

// The plug-ins are linked into the program. In place of loading "<name>.dll" from the
// program's folder, the plug-in modules look the library name up in this process-wide table:
// a name without an entry is a library that is not there; an entry without a function is a
// library without the create entry. Names are compared exactly. Thread-safe.
//
// Registers (or replaces) the library of that name. A name that is empty or holds a path
// separator or a dot is refused with vanto::CInvalidArgError.
void registerPluginLibrary(const vanto::String& name, PluginCreateFunction create);
// Removes the entry; false when there was none.
bool unregisterPluginLibrary(const vanto::String& name);
// Whether the table has an entry of that name; create receives its function (may be null).
bool findPluginLibrary(const vanto::String& name, PluginCreateFunction& create);

}  // namespace kuv2::common
