// The application's credits: a component counts when the library standing in for it is part
// of the running program.
#include "kelvad/app/Credits.h"
#include "kelvad/app/KelvadApp.h"
#include "vanto/win32/ProcessSymbols.h"

namespace {

constexpr std::uint32_t kFeatureSoundEffects = 24;

}  // namespace

vanto::String CKelvadApp::GetCreditsText() const {
    SCreditFacts facts;
    for (std::size_t index = 0; index < facts.builtIn.size(); ++index) {
        const char* const symbol = creditComponentSymbol(static_cast<ECreditComponent>(index));
        // wx has no C symbol to ask: the program is a wx program.
        facts.builtIn[index] =
            symbol != nullptr && (*symbol == '\0' || vanto::win32::isSymbolInProcess(symbol));
    }
    facts.soundEffects = IsFeatureEnabled(kFeatureSoundEffects);
    const std::u16string text = buildCreditsText(facts);
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size()));
}
