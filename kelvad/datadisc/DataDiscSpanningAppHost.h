#pragma once
// The spanning manager's host over the application object, and the splitter host the manager's
// plan uses, both answered from the running program.

#include <memory>

#include "kelvad/datadisc/DataDiscSpanningHost.h"

class CKelvadApp;

// The application must outlive the host.
std::shared_ptr<IDataDiscSpanningHost> makeDataDiscSpanningAppHost(CKelvadApp& app);
