#pragma once
// One check of the skin and theme server: what is sent, the exchange and what the answer
// stores. The request is collected on the GUI thread; the check runs on a worker thread and
// writes only settings.

#include <atomic>
#include <chrono>
#include <map>
#include <optional>

#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/URI.h"
#include "vanto/data/VariantContainers.h"

class IAppServices;

// The path of the check on the server.
inline constexpr char16_t kUpdateCheckPath[] = u"/updatecheck";
// The longest a check may take in all; the transfer settings' connect and stall time-outs
// apply beside it.
inline constexpr std::chrono::seconds kUpdateCheckTimeLimit{30};

struct SSkinUpdateRequest {
    // "https://" + the theme server + the check's path.
    vanto::P<vanto::CURI> address;
    // The theme page parameters of the program; the check adds "timestamps".
    vanto::P<vanto::CVariantMap> product;
    // The stored time stamp of every kind, by kind (empty when none is stored).
    std::map<vanto::String, vanto::String> stamps;
};

// What the check sends: none when no valid theme server is set or the product data cannot be
// had.
std::optional<SSkinUpdateRequest> collectSkinUpdateRequest(IAppServices& app);

// Asks the server and stores what it answers. Ends silently on every failure, when stop is
// raised (checked while the transfer runs) and when the time limit has passed.
void runSkinUpdateCheck(const SSkinUpdateRequest& request, IAppServices& app,
                        const std::atomic<bool>& stop,
                        std::chrono::milliseconds timeLimit = kUpdateCheckTimeLimit);

// Stores the server's answer (a 200 reply's body): for each kind with a new time stamp, its
// flag is raised and then the stamp stored, so that a stamp is never kept without its notice.
// "false", an empty body and a body that is no JSON object store nothing.
void storeSkinUpdateReply(const vanto::String& body, IAppServices& app);
