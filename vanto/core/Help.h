#pragma once

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// The program's manual, shown at a topic.
class IHelp : public virtual IBase {
public:
    // Opens the manual at the topic (a help topic identifier; the null text: the manual's
    // first page). Nothing is reported: a missing manual or page is the viewer's concern.
    virtual void showTopic(const String& topic) = 0;
};

// Makes the help object of a help file. The process-wide one is globalObject<IHelpManager>(),
// made by the system layer.
class IHelpManager : public virtual IBase {
public:
    // Null for a file of a kind that no help object shows.
    virtual P<IHelp> createHelp(const IURI& uri) = 0;
};

template <>
struct TGlobalObjectCreator<IHelpManager> {
    static void create(P<IHelpManager>& out);
};

}  // namespace vanto
