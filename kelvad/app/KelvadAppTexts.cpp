// The application's user texts: placeholders, numbers, content, medium and disc names.
#include <cerrno>

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/NumberFormat.h"
#include "kelvad/app/Placeholders.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/win32/Win32Error.h"

namespace {

// The maker's name.
constexpr const char* kCompanyName = "Quilmont";

vanto::String utf8(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text);
}

// The placeholders' values from the application object.
class CAppPlaceholderValues final : public IPlaceholderValues {
public:
    // The object keeps only a reference to the application. It is made on the stack for one
    // expansion and must not outlive the application.
    explicit CAppPlaceholderValues(CKelvadApp& app) : m_app(app) {}

    vanto::String ProjectTypeText(std::int32_t hint) override {
        MediumNaming naming;
        // Both callbacks ignore the hint they are called with and use the one captured from the
        // placeholder's expansion, so the caller's hint decides when no medium can be read.
        naming.currentMedium = [this, hint](std::int32_t) { return m_app.GetMediumTypeText(hint); };
        naming.sourceMedium = [this, hint](std::int32_t) {
            return m_app.GetSourceMediumTypeText(hint);
        };
        return GetProjectTypeDisplayName(m_app.GetCurrentProjectType(), m_app.IsWritingToImage(),
                                         hint, naming);
    }
    vanto::String MediumTypeText(std::int32_t hint) override {
        return m_app.GetMediumTypeText(hint);
    }
    vanto::String SourceMediumTypeText(std::int32_t hint) override {
        return m_app.GetSourceMediumTypeText(hint);
    }
    vanto::String ContentTypeText(std::int32_t hint) override {
        // The type -1 makes GetContentTypeName use the current project type.
        return m_app.GetContentTypeName(-1, hint);
    }
    vanto::String DriveText() override { return m_app.GetCurrentDriveText(); }
    vanto::String SourceDriveText() override { return m_app.GetSourceDriveText(); }
    vanto::String ProductName() override { return utf8(m_app.GetProductName()); }
    vanto::String VersionText() override { return m_app.GetVersionText(); }
    vanto::String CompanyName() override { return m_app.GetCompanyName(); }
    vanto::String DiscKindOrList() override { return m_app.GetDiscKindOrList(); }
    vanto::String DiscKindAndList() override { return m_app.GetDiscKindAndList(); }
    vanto::String ImportantDiscKinds() override { return m_app.GetImportantDiscKinds(); }
    vanto::String ImportantDiscKindsPlural() override {
        return m_app.GetImportantDiscKindsPlural();
    }
    // The internet services that could name a display version are not part of this build: the
    // version text is shown as it is.
    vanto::String DisplayVersion(const vanto::String& versionText) override { return versionText; }
    vanto::String LongVersionText() override { return m_app.GetLongVersionText(); }

private:
    CKelvadApp& m_app;
};

}  // namespace

// Each placeholder's value is asked from the application during this call, so the result shows the
// drives, medium and project as they are now and goes stale when they change.
vanto::String CKelvadApp::ExpandString(const vanto::String& text, std::int32_t hint) {
    CAppPlaceholderValues values(*this);
    return expandAllPlaceholders(text, hint, values);
}

vanto::String CKelvadApp::ExpandPlaceholders(const vanto::String& text,
                                             const vanto::String& delimiter, std::int32_t hint) {
    CAppPlaceholderValues values(*this);
    return expandPlaceholders(text, delimiter, hint, values);
}

vanto::String CKelvadApp::GetContentTypeName(std::int32_t type, std::int32_t hint) {
    MediumNaming naming;
    naming.currentMedium = [this, hint](std::int32_t) { return GetMediumTypeText(hint); };
    // Without a current medium or a bound engine the category is -1. The engine is checked first
    // because GetDiscTypeCategory calls straight into its entries.
    naming.currentCategory = [this]() -> std::int32_t {
        if (!m_currentMedium || !m_engine.IsBound()) {
            return -1;
        }
        return GetDiscTypeCategory(m_currentMedium->GetDiscType());
    };
    // A negative type stands for the current project; 0 and above are taken as given.
    return GetProjectContentText(type < 0 ? m_currentProjectType : type, hint, naming);
}

// The number counts from 1, and -1 asks for a text without a disc number. Types 32 and 33 never
// show a total, nor does type 15; the other types show it with or without a disc number.
vanto::String CKelvadApp::GetDiscNumberStatus(std::int32_t number) {
    const std::int32_t type = m_currentProjectType;
    vanto::String text;
    if (type == 32 || type == 33) {
        if (number == -1) {
            return ExpandString(vanto::String("%MEDIUMTYPE%"));
        }
        // This text is returned without ExpandString, so only %CURRENTNUMBER% is filled in: number
        // 3 gives "disc #3" from the built-in text.
        return vanto::lookupText(vanto::String("CKelvadApp.NumberOfDiscStatus.DiscSpanning"),
                                 vanto::String("disc #%CURRENTNUMBER%"))
            .replaceAll(vanto::String("%CURRENTNUMBER%"), vanto::String::fromInt(number));
    }
    if (type == 15) {
        if (number == -1) {
            return ExpandString(vanto::String("%MEDIUMTYPE%"));
        }
        text = vanto::lookupText(vanto::String("CKelvadApp.NumberOfDiscStatus.NoTotalNumber"),
                                 vanto::String("%MEDIUMTYPE% #%CURRENTNUMBER%"));
    } else if (number == -1) {
        text = vanto::lookupText(vanto::String("CKelvadApp.NumberOfDiscStatus.NoDiscNum"),
                                 vanto::String("Number of %MEDIUMTYPE%(s): %TOTALNUMBER%"));
    } else {
        text = vanto::lookupText(vanto::String("CKelvadApp.NumberOfDiscStatus"),
                                 vanto::String("%MEDIUMTYPE% #%CURRENTNUMBER% of %TOTALNUMBER%"));
    }
    // The numbers go in first and ExpandString then fills %MEDIUMTYPE%. Replacing a placeholder
    // that a text lacks changes nothing, so one chain serves all three texts. With number 2 and a
    // total of 5, the built-in text becomes "%MEDIUMTYPE% #2 of 5" before the medium's name is put
    // in.
    text = text.replaceAll(vanto::String("%CURRENTNUMBER%"), vanto::String::fromInt(number))
               .replaceAll(vanto::String("%TOTALNUMBER%"),
                           vanto::String::fromInt(m_project.discTotal));
    return ExpandString(text);
}

vanto::String CKelvadApp::GetCompanyName() const {
    return vanto::String(kCompanyName);
}

// A ready drive has priority and is read anew on each call. The remembered current medium counts
// only when there is no drive or it is not ready, so a ready drive without a readable medium does
// not fall back to it.
vanto::String CKelvadApp::GetMediumTypeText(std::int32_t hint) {
    std::int32_t detail = 0;
    if (m_currentDrive && m_currentDrive->GetStatus(0, &detail) == vorx::kDriveReady) {
        // A drive that holds a medium but cannot name it leaves the caller's hint.
        std::int32_t readError = 0;
        const auto medium = vorx::Ref<vorx::IMedium>::adopt(m_currentDrive->GetMedium(&readError));
        if (medium) {
            hint = medium->GetDiscType();
        }
    } else if (m_currentMedium) {
        hint = m_currentMedium->GetDiscType();
    }
    // Without a medium the caller's hint names it.
    return GetMediumTypeNameOfDiscType(hint);
}

vanto::String CKelvadApp::GetSourceMediumTypeText(std::int32_t hint) {
    // Unlike the current drive, the source drive is not asked for its status first, and there is
    // no remembered medium to fall back on: either its medium is read or the hint stays.
    if (m_sourceDrive) {
        std::int32_t readError = 0;
        const auto medium = vorx::Ref<vorx::IMedium>::adopt(m_sourceDrive->GetMedium(&readError));
        if (medium) {
            hint = medium->GetDiscType();
        }
    }
    return GetMediumTypeNameOfDiscType(hint);
}

vanto::String CKelvadApp::GetMediumTypeNameOfDiscType(std::int32_t discType) {
    // An unbound engine cannot map the disc type, so the name is then asked for category -1. The
    // false asks for the singular.
    return GetMediumTypeName(m_engine.IsBound() ? GetDiscTypeCategory(discType) : -1, false);
}

vanto::String CKelvadApp::GetCurrentDriveText() {
    // The drive and its record are separate members, and both must be there: a drive whose record
    // is not valid gives an empty text.
    if (!m_currentDrive || !m_currentRecord.valid) {
        return vanto::String(u"");
    }
    const std::string name = trimmedDeviceName(m_currentRecord);
    if (m_currentRecord.path.empty()) {
        return utf8(name);
    }
    // A path "/dev/sr0" and a device name "ABC" give "/dev/sr0 (ABC)"; without a path the name
    // stands alone.
    return utf8(m_currentRecord.path + " (" + name + ")");
}

vanto::String CKelvadApp::GetSourceDriveText() {
    if (!m_sourceDrive || !m_sourceRecord.valid) {
        return vanto::String(u"");
    }
    const std::string name = trimmedDeviceName(m_sourceRecord);
    if (m_sourceRecord.path.empty()) {
        return utf8(name);
    }
    return utf8(m_sourceRecord.path + "(" + name + ")");
}

// Numbers follow the user's number format. When that cannot be read, the error goes to the session
// report and the caller gets an empty text instead of an unformatted number.
vanto::String CKelvadApp::FormatNumber(std::int64_t value) {
    const std::optional<SNumberFormat> format = userNumberFormat();
    if (!format) {
        // errno still holds the reason userNumberFormat failed. A call placed before this one
        // could overwrite it, and the report would then name the wrong error.
        m_sessionReport.AddWindowsError(u"FormatNumberi64 error",
                                        vanto::win32::win32ErrorOfErrno(errno));
        return vanto::String(u"");
    }
    return utf8(formatInteger(value, *format));
}

vanto::String CKelvadApp::FormatNumberDouble(double value, std::int32_t decimals) {
    const std::optional<SNumberFormat> format = userNumberFormat();
    if (!format) {
        m_sessionReport.AddWindowsError(u"FormatNumberDouble error",
                                        vanto::win32::win32ErrorOfErrno(errno));
        return vanto::String(u"");
    }
    return utf8(formatDecimal(value, decimals, *format));
}

// ---- Disc and medium names ----

vanto::String CKelvadApp::GetMediumTypeName(std::int32_t category, bool plural) {
    // The naming borrows the filter and the list of writable disc types by pointer, so it is good
    // for this call only. The filter may be null, and categoryOf stays unset while the engine is
    // not bound.
    SMediumNaming naming;
    naming.filter = GetProjectDiscTypeFilter();
    naming.writableDiscTypes = &m_writableDiscTypes;
    if (m_engine.IsBound()) {
        naming.categoryOf = [this](std::int32_t discType) { return GetDiscTypeCategory(discType); };
    }
    return mediumTypeName(category, plural, naming);
}

// The three kinds are fixed and in the singular, whatever the project accepts;
// GetImportantDiscKinds is the one that takes the project's filter into account.
vanto::String CKelvadApp::GetDiscKindOrList() {
    return joinWithOr({getMediumCategoryName(kCategoryCD, false),
                       getMediumCategoryName(kCategoryDVD, false),
                       getMediumCategoryName(kCategoryBluRay, false)});
}

vanto::String CKelvadApp::GetDiscKindAndList() {
    return joinWithAnd({getMediumCategoryName(kCategoryCD, true),
                        getMediumCategoryName(kCategoryDVD, true),
                        getMediumCategoryName(kCategoryBluRay, true)});
}

vanto::String CKelvadApp::GetImportantDiscKinds() {
    return importantDiscKinds(false, GetProjectDiscTypeFilter());
}

vanto::String CKelvadApp::GetImportantDiscKindsPlural() {
    return importantDiscKinds(true, GetProjectDiscTypeFilter());
}

vanto::String CKelvadApp::JoinWithAnd(const std::vector<vanto::String>& texts) {
    return joinWithAnd(texts);
}

// The order sets the priority: the hosted module, then the project manager, then the filter
// registered for the type. Null means that no filter applies. The pointer stays with its owner, so
// it must not be kept past a change of project or a new registration for the type.
const IDiscTypeFilter* CKelvadApp::GetProjectDiscTypeFilter() const {
    if (m_currentProjectType < 0) {
        return nullptr;
    }
    // A module-hosted project answers for itself.
    if (const auto* hosted = dynamic_cast<const IDiscTypeFilter*>(m_wxManager.get())) {
        return hosted;
    }
    // A project manager that filters answers for its project.
    if (const auto* managed = dynamic_cast<const IDiscTypeFilter*>(m_projManager.get())) {
        return managed;
    }
    // find leaves the map unchanged for a type without a filter; operator[] would insert an empty
    // entry and could not be used in a const method.
    const auto found = m_discTypeFilters.find(m_currentProjectType);
    return found == m_discTypeFilters.end() ? nullptr : found->second.get();
}

void CKelvadApp::RegisterDiscTypeFilter(std::int32_t type,
                                        std::shared_ptr<IDiscTypeFilter> filter) {
    // A later registration replaces the earlier filter of the type, and a null filter removes it,
    // which keeps null pointers out of the map.
    if (filter) {
        m_discTypeFilters[type] = std::move(filter);
    } else {
        m_discTypeFilters.erase(type);
    }
}

std::int64_t CKelvadApp::GetMaximumDiscCapacity(std::int32_t discType,
                                                std::int64_t hintBytes) const {
    // This one takes its hint in bytes and the next in sectors; the two must not be mixed.
    return m_engine.GetMaximumDiscCapacity(discType, hintBytes);
}

std::int64_t CKelvadApp::GetMaximumDiscCapacitySectors(std::int32_t discType,
                                                       std::int64_t hintSectors) const {
    return m_engine.GetMaximumDiscCapacitySectors(discType, hintSectors);
}

bool CKelvadApp::IsSupportedCategory(std::int32_t category) {
    return isSupportedCategory(category);
}

bool CKelvadApp::IsDiscTypeOfSupportedCategory(std::int32_t discType) const {
    // The argument is a disc type, not a category, and has to be mapped before the test.
    return isSupportedCategory(GetDiscTypeCategory(discType));
}

std::int32_t CKelvadApp::GetDiscTypeCategory(std::int32_t discType) const {
    // Nothing here checks that the engine is bound. The naming methods above do so first and use
    // category -1 or leave their callback unset.
    return m_engine.Entries().GetDiscTypeCategory(discType);
}

vanto::String CKelvadApp::GetStringFromDiscType(std::int32_t discType) const {
    // The returned string comes with a reference of its own; adopt takes it over and releases it
    // at the end of the method. No string gives an empty text.
    const auto text =
        vorx::Ref<vorx::IString>::adopt(m_engine.Entries().GetStringFromDiscType(discType));
    return text ? vanto::String::fromUTF8Bytes(text->GetText()) : vanto::String(u"");
}

bool CKelvadApp::IsDiscTypeWriteable(std::int32_t discType) const {
    return m_engine.Entries().IsDiscTypeWriteable(discType);
}

bool CKelvadApp::IsDiscTypeEraseable(std::int32_t discType) const {
    return m_engine.Entries().IsDiscTypeEraseable(discType);
}

std::int32_t CKelvadApp::GetPrimaryDiscType(std::int32_t discType) const {
    return m_engine.Entries().GetPrimaryDiscType(discType);
}

double CKelvadApp::KBSSpeedToXSpeed(std::int32_t discType, std::int32_t speedKBs) const {
    // The engine's entry takes the speed first and the disc type second, the reverse of this
    // method. Both are numbers that convert silently, so swapped arguments would still compile.
    return m_engine.Entries().KBSSpeedToXSpeed(static_cast<double>(speedKBs), discType);
}
