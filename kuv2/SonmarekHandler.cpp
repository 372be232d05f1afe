#include "kuv2/SonmarekHandler.h"

#include "kuv2/KUVError.h"
#include "sonmarek/Sonmarek.h"

namespace sonmarekhandler {

CSonmarekHandler::CSonmarekHandler() : m_library(sonmarek::linkedLibrary()) {}

CSonmarekHandler::CSonmarekHandler(vanto::P<vanto::IDynamicLibrary> library)
    : m_library(std::move(library)) {}

void* CSonmarekHandler::entryPoint(const char* name) const {
    void* address = m_library ? m_library->getSymbol(vanto::String(name)) : nullptr;
    if (!address) {
        throw kuv2::common::CKUVError(vanto::String::copyOf(
            ("The sonmarek library has no entry point \"" + std::string(name) + "\".").c_str()));
    }
    return address;
}

std::unique_ptr<CEqualizer> CSonmarekHandler::createEqualizer() const {
    const auto create =
        reinterpret_cast<sonmarek::CreateEqualizerFunction>(entryPoint("createEqualizer"));
    return std::unique_ptr<CEqualizer>(create());
}

std::unique_ptr<CNormalizeAnalysator> CSonmarekHandler::createNormalizeAnalysator() const {
    const auto create = reinterpret_cast<sonmarek::CreateNormalizeAnalysatorFunction>(
        entryPoint("createNormalizeAnalysator"));
    return std::unique_ptr<CNormalizeAnalysator>(create());
}

double CSonmarekHandler::convertDeltaDBValue(double deltaDb) const {
    const auto convert =
        reinterpret_cast<sonmarek::ConvertDeltaDBValueFunction>(entryPoint("convertDeltaDBValue"));
    return convert(deltaDb);
}

}  // namespace sonmarekhandler
