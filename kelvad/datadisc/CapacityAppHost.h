#pragma once
// The capacity display's and the fits-on gauge's host over the application object: the
// answers come from CKelvadApp (disc types and capacities, recorders, drive and medium,
// sessions, the project's disc-image creator, names, numbers, placeholders, features) and the
// current skin's pictures. Holds a reference to the application, which outlives the pages.
// GUI thread.

#include "kelvad/datadisc/CapacityHost.h"

class CKelvadApp;

class CKelvadCapacityHost : public ICapacityHost {
public:
    explicit CKelvadCapacityHost(CKelvadApp& app) : m_app(app) {}

    bool IsWritingToImage() const override;
    std::vector<std::int32_t> GetWriteableDiscTypes() const override;
    std::vector<std::int32_t> GetRecorderDiscTypes() override;
    std::int64_t GetMaximumDiscCapacity(std::int32_t discType,
                                        std::int64_t hintBytes) const override;
    bool IsFeatureEnabled(std::uint32_t feature) const override;
    bool CanRecordersWriteDiscType(std::int32_t discType) const override;
    std::int64_t GetPreviousSessionsSize() const override;
    bool HasCurrentDrive() const override;
    std::int64_t GetMediumCapacity() const override;
    std::int32_t GetCurrentMediumType() const override;
    std::int64_t GetCompilationSize() const override;
    std::int32_t GetDiscGroupForSize(std::int32_t discType, std::int64_t sizeBytes) const override;
    std::u16string GetDiscGroupShortName(std::int32_t group, bool plural) override;
    std::u16string GetCategoryName(std::int32_t category, bool plural) override;
    std::u16string GetDiscTypeName(std::int32_t discType) override;
    std::u16string FormatNumber(std::int64_t value) override;
    std::u16string FormatDecimal(double value, std::int32_t decimals) override;
    std::u16string ExpandString(const std::u16string& text) override;
    std::unique_ptr<wxBitmap> LoadSkinBitmap(const std::u16string& name) override;

private:
    CKelvadApp& m_app;
};
