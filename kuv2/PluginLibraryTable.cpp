#include "kuv2/PluginLibraryTable.h"

#include <map>
#include <mutex>

#include "vanto/core/Exception.h"

namespace kuv2::common {

namespace {

struct STable {
    std::mutex lock;
    std::map<vanto::String, PluginCreateFunction> entries;
};

STable& table() {
    static STable instance;
    return instance;
}

bool isPlainName(const vanto::String& name) {
    if (name.isEmpty()) {
        return false;
    }
    const std::u16string units = name.toStdU16String();
    return units.find_first_of(u"/\\.:") == std::u16string::npos;
}

}  // namespace

void registerPluginLibrary(const vanto::String& name, PluginCreateFunction create) {
    if (!isPlainName(name)) {
        throw vanto::CInvalidArgError(u"name", u"registerPluginLibrary");
    }
    STable& entries = table();
    const std::lock_guard guard(entries.lock);
    entries.entries[name] = create;
}

bool unregisterPluginLibrary(const vanto::String& name) {
    STable& entries = table();
    const std::lock_guard guard(entries.lock);
    return entries.entries.erase(name) > 0;
}

bool findPluginLibrary(const vanto::String& name, PluginCreateFunction& create) {
    create = nullptr;
    STable& entries = table();
    const std::lock_guard guard(entries.lock);
    const auto found = entries.entries.find(name);
    if (found == entries.entries.end()) {
        return false;
    }
    create = found->second;
    return true;
}

}  // namespace kuv2::common
