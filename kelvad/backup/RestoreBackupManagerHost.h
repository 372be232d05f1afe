#pragma once
// What the restore manager needs of the application: the disc-writing engine's manager, whose
// message sink receives the restore's error reports (the status pages read them back there),
// and the session report the restore's steps are logged into. The application implements it
// over its own object; tests give a fake. Called on the thread that calls the manager.

#include <string>

#include "vorx/Interface.h"

class CSessionReport;
namespace vorx {
class IManager;
}  // namespace vorx

class IRestoreBackupManagerHost {
public:
    virtual ~IRestoreBackupManagerHost() = default;

    // The engine's manager; none when no engine is loaded (nothing is reported then).
    virtual vorx::Ref<vorx::IManager> GetEngineManager() = 0;
    // The session report; none when there is none.
    virtual CSessionReport* GetSessionReport() = 0;
    // The text of the key in the user's language, english when it has none.
    virtual std::u16string Localized(const std::u16string& key, const std::u16string& english) = 0;
};
