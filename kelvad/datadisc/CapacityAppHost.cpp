/*
 * Answers the capacity pages' questions by passing each one on to the application object or to the
 * disc-name functions. Besides forwarding, the code converts between vanto::String and
 * std::u16string, turns lists filled through a reference into return values, and supplies a
 * fallback where there is no disc-image creator. No answer is cached here, so each call asks
 * again.
 */
#include "kelvad/datadisc/CapacityAppHost.h"

#include <wx/bitmap.h>

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/OffscreenPaint.h"
#include "kelvad/skin/SkinPixels.h"

namespace {

// The length is passed along explicitly, so the text need not be scanned for a terminator; it has
// to fit into 32 bits.
vanto::String textOf(const std::u16string& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size()));
}

}  // namespace

bool CKelvadCapacityHost::IsWritingToImage() const {
    return m_app.IsWritingToImage();
}

std::vector<std::int32_t> CKelvadCapacityHost::GetWriteableDiscTypes() const {
    std::vector<std::int32_t> types;
    // Differs by a single letter from the GetWritableDiscTypes call used for the recorders' types;
    // swapping the two compiles without complaint but changes the list.
    m_app.GetWriteableDiscTypes(types);
    return types;
}

std::vector<std::int32_t> CKelvadCapacityHost::GetRecorderDiscTypes() {
    // Enumerates the drives first when that has not happened yet.
    std::vector<std::int32_t> types;
    m_app.GetWritableDiscTypes(types);
    return types;
}

std::int64_t CKelvadCapacityHost::GetMaximumDiscCapacity(std::int32_t discType,
                                                         std::int64_t hintBytes) const {
    return m_app.GetMaximumDiscCapacity(discType, hintBytes);
}

bool CKelvadCapacityHost::IsFeatureEnabled(std::uint32_t feature) const {
    return m_app.IsFeatureEnabled(feature);
}

bool CKelvadCapacityHost::CanRecordersWriteDiscType(std::int32_t discType) const {
    return m_app.IsDiscTypeInWritableList(discType);
}

std::int64_t CKelvadCapacityHost::GetPreviousSessionsSize() const {
    return m_app.GetPreviousSessionsSize();
}

bool CKelvadCapacityHost::HasCurrentDrive() const {
    // Only the presence of a drive is asked for; the reference obtained is dropped again at once.
    return static_cast<bool>(m_app.GetCurrentDrive());
}

std::int64_t CKelvadCapacityHost::GetMediumCapacity() const {
    return m_app.GetMediumCapacity();
}

std::int32_t CKelvadCapacityHost::GetCurrentMediumType() const {
    return m_app.GetCurrentMediumType();
}

std::int64_t CKelvadCapacityHost::GetCompilationSize() const {
    // The local reference holds the creator for the length of the call. Without a creator the
    // compilation counts as 0 bytes.
    const vorx::Ref<vorx::IDiscImageCreator> creator = m_app.GetDiscImageCreator();
    return creator ? creator->GetEstimatedSize() : 0;
}

std::int32_t CKelvadCapacityHost::GetDiscGroupForSize(std::int32_t discType,
                                                      std::int64_t sizeBytes) const {
    return m_app.GetDiscGroupForSize(discType, sizeBytes);
}

std::u16string CKelvadCapacityHost::GetDiscGroupShortName(std::int32_t group, bool plural) {
    return getDiscGroupShortName(group, plural).toStdU16String();
}

std::u16string CKelvadCapacityHost::GetCategoryName(std::int32_t category, bool plural) {
    return getMediumCategoryName(category, plural).toStdU16String();
}

std::u16string CKelvadCapacityHost::GetDiscTypeName(std::int32_t discType) {
    return getDiscTypeName(discType).toStdU16String();
}

std::u16string CKelvadCapacityHost::FormatNumber(std::int64_t value) {
    return m_app.FormatNumber(value).toStdU16String();
}

std::u16string CKelvadCapacityHost::FormatDecimal(double value, std::int32_t decimals) {
    return m_app.FormatNumberDouble(value, decimals).toStdU16String();
}

std::u16string CKelvadCapacityHost::ExpandString(const std::u16string& text) {
    return m_app.ExpandString(textOf(text)).toStdU16String();
}

std::unique_ptr<wxBitmap> CKelvadCapacityHost::LoadSkinBitmap(const std::u16string& name) {
    std::string folder = m_app.GetSkinImagesFolder().toStdString();
    // The slash is added only where needed: "skin" and "skin/" both lead to "skin/name". An empty
    // folder stays empty, because a slash there would turn the bare name into a path from the
    // root.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    const vanto::String path = vanto::String::fromUTF8Bytes(folder + textOf(name).toStdString());
    // createSkinBitmap returns a plain pointer; wrapping it at once hands the ownership to the
    // caller.
    return std::unique_ptr<wxBitmap>(
        createSkinBitmap(path, kSkinBitmapComposite, buttonFaceColour()));
}
