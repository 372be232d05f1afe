#pragma once
// Where a project's image goes on a disc of the engine's drives: the disc type, the next
// writable block and the disc's last session for a project that continues it.

#include "vorx/DiscImage.h"
#include "vorx/Manager.h"

namespace vorx::engine {

// Fills target for disc (discType, startBlock, capacityBlocks, and lastSession, which
// lastSession keeps alive, when continueLastSession is set and the disc holds a data session).
// A blank or overwritable disc is written from block 0. False after reporting message -22 to
// manager's sink when the disc takes no further session, or for an object that is not a disc.
bool discImageTargetOf(IInterface* disc, bool continueLastSession, IManager* manager,
                       DiscImageTarget& target, Ref<ISession>& lastSession);

}  // namespace vorx::engine
