/*
 * Presents a list of skin folders as one provider by building a provider for each usable folder
 * and searching them from the back. The getters pass askChain one function that queries a provider
 * and another that judges the answer. A framework exception during the query means the search
 * moves on; running out of providers raises an error, which openResource turns into an empty
 * pointer. Unusable folders are dropped during construction, so the chain can be shorter than the
 * folder list, or empty.
 */
#include "common/skin/BaseSkinProviderFallback.h"

#include "common/skin/BaseSkinProvider.h"
#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/data/Log.h"

namespace common::skin {

using vanto::P;
using vanto::String;
namespace gui = vanto::gui;

namespace {

const String kLogComponent(u"common.skin");

// The first answer of the providers, last first, that raises no framework error and that
// accept takes; failure when none does.
template <class Result, class Ask, class Accept>
Result askChain(const std::vector<P<gui::IBaseSkinProvider>>& providers, const Ask& ask,
                const Accept& accept, const char16_t* failure) {
    // With the folders {base, blue}, blue is asked first and base only if blue gives no accepted
    // answer.
    for (auto provider = providers.rbegin(); provider != providers.rend(); ++provider) {
        try {
            Result result = ask(**provider);
            if (accept(result)) {
                return result;
            }
        } catch (const vanto::CException&) {
            // This folder does not define it: the folders below may.
        }
    }
    // An empty chain ends here too, as the loop then never runs.
    throw vanto::CError(String(failure));
}

// For results that carry no sign of being unusable: a provider can refuse them only by raising an
// exception.
template <class Result>
bool anyAnswer(const Result&) {
    return true;
}

}  // namespace

CBaseSkinProviderFallback::CBaseSkinProviderFallback(const std::vector<P<vanto::IURI>>& folders) {
    const P<vanto::ISystem>& system = vanto::getSystem();
    for (const P<vanto::IURI>& folder : folders) {
        // The null test must come first, because the existence check dereferences the pointer.
        if (!folder || !system->folderExists(*folder)) {
            continue;
        }
        try {
            // If reading the folder fails, push_back is never reached, so the chain holds only
            // fully constructed providers, still in the order of the folders.
            m_providers.push_back(newBaseSkinProvider(*folder));
        } catch (const vanto::CException& error) {
            vanto::getLogManager()->error(kLogComponent,
                                          String(u"The skin folder '") + folder->toUTF8String() +
                                              u"' is left out: " + error.getMessage());
        }
    }
}

std::uint32_t CBaseSkinProviderFallback::getColor(gui::EColor color) {
    return askChain<std::uint32_t>(
        m_providers, [color](gui::IBaseSkinProvider& p) { return p.getColor(color); },
        anyAnswer<std::uint32_t>, u"could not find color in base skin provider chain");
}

// A folder that names an image without supplying its file does not hide the same image in a folder
// below. The accept function captures the system by reference, which is fine because it is used
// only during this call.
gui::SSkinImage CBaseSkinProviderFallback::getImage(gui::EImage image) {
    const P<vanto::ISystem>& system = vanto::getSystem();
    return askChain<gui::SSkinImage>(
        m_providers, [image](gui::IBaseSkinProvider& p) { return p.getImage(image); },
        [&system](const gui::SSkinImage& found) {
            return found.uri && system->fileExists(*found.uri);
        },
        u"could not find image in base skin provider chain");
}

std::int32_t CBaseSkinProviderFallback::getSize(gui::ESize size) {
    return askChain<std::int32_t>(
        m_providers, [size](gui::IBaseSkinProvider& p) { return p.getSize(size); },
        anyAnswer<std::int32_t>, u"could not find size in base skin provider chain");
}

gui::SSkinFont CBaseSkinProviderFallback::getFont(gui::EFont font) {
    return askChain<gui::SSkinFont>(
        m_providers, [font](gui::IBaseSkinProvider& p) { return p.getFont(font); },
        anyAnswer<gui::SSkinFont>, u"could not find font in base skin provider chain");
}

P<vanto::IURI> CBaseSkinProviderFallback::openResource(const String& folder,
                                                       const String& fileName) {
    try {
        // A provider reports a missing file with an empty pointer, so the accept function must
        // reject that, or the first provider asked would end the search. The failure error is
        // caught just below and never reaches the caller.
        return askChain<P<vanto::IURI>>(
            m_providers,
            [&](gui::IBaseSkinProvider& p) { return p.openResource(folder, fileName); },
            [](const P<vanto::IURI>& found) { return bool(found); }, u"");
    } catch (const vanto::CException&) {
        return P<vanto::IURI>();
    }
}

}  // namespace common::skin
