/*
 * Keeps a constant table that pairs each of the library's three functions with its name, and
 * answers lookups from it, so that callers written for a loaded library can use the linked one.
 * The address comes back as void*, and the caller casts it to the matching function type.
 */
#include "sonmarek/Sonmarek.h"

#include <cmath>
#include <string_view>

#include "vanto/core/Object.h"

namespace sonmarek {
namespace {

struct Export {
    std::string_view name;
    void* address;
};

const Export kExports[] = {
    {"createEqualizer", reinterpret_cast<void*>(&createEqualizer)},
    {"createNormalizeAnalysator", reinterpret_cast<void*>(&createNormalizeAnalysator)},
    {"convertDeltaDBValue", reinterpret_cast<void*>(&convertDeltaDBValue)},
};

class CLinkedLibrary final : public vanto::CObject, public vanto::IDynamicLibrary {
public:
    void* getSymbol(const vanto::String& name) const override {
        const std::string text = name.toStdString();
        for (const Export& entry : kExports) {
            if (entry.name == text) {
                return entry.address;
            }
        }
        return nullptr;
    }
    bool isLoaded() const override { return true; }
};

}  // namespace

CEqualizer* createEqualizer() {
    return new CEqualizer();
}

CNormalizeAnalysator* createNormalizeAnalysator() {
    return new CNormalizeAnalysator();
}

double convertDeltaDBValue(double deltaDb) {
    return std::round(65536.0 * std::pow(10.0, deltaDb / 20.0));
}

vanto::P<vanto::IDynamicLibrary> linkedLibrary() {
    // Made on the first call; C++ guarantees that concurrent first calls build it once, and later
    // calls share the same object.
    static const vanto::P<vanto::IDynamicLibrary> library = vanto::newObject<CLinkedLibrary>();
    return library;
}

}  // namespace sonmarek
