/*
 * Holds the one definition of each of the three event types that the header declares.
 */
#include "common/discaccess/ProjectWriteEvent.h"

namespace common::anvil::wx {

wxDEFINE_EVENT(EVT_PROJECT_WRITE_START, CProjectWriteEvent);
wxDEFINE_EVENT(EVT_PROJECT_WRITE_PROGRESS, CProjectWriteEvent);
wxDEFINE_EVENT(EVT_PROJECT_WRITE_END, CProjectWriteEvent);

}  // namespace common::anvil::wx
