/*
 * Marks the suppressor as started and creates it for the application.
 */
#include "plinkhalt2lib/Plinkhalt2.h"

namespace cap {

bool CPlinkhalt2::start() {
    m_started = true;
    return true;
}

}  // namespace cap

vanto::P<cap::CPlinkhalt2> newPlinkhalt2() {
    return vanto::newObject<cap::CPlinkhalt2>();
}
