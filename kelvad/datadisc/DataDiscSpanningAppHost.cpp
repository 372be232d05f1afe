/*
 * Answers the spanning manager's questions from the application object. Most calls are passed
 * straight on; the serializer is fetched through the engine's entry table, and the project data is
 * built over the application's engine. The class is hidden in this unit, so callers get it only as
 * the interface from makeDataDiscSpanningAppHost.
 */
#include "kelvad/datadisc/DataDiscSpanningAppHost.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/taskpages/ProjectData.h"
#include "kelvad/taskpages/ProjectEngine.h"

namespace {

class CDataDiscSpanningAppHost final : public IDataDiscSpanningHost {
public:
    explicit CDataDiscSpanningAppHost(CKelvadApp& app) : m_app(app) {}

    vorx::Ref<vorx::IInterface> GetProjectVolume() override { return m_app.GetProjectVolume(); }
    vorx::Ref<vorx::IProject> GetEngineProject() override { return m_app.GetEngineProject(); }
    vorx::Ref<vorx::IMultiUrlSerializer> GetProjectSerializer() override {
        vorx::IMultiUrlSerializer* raw = nullptr;
        const auto& entries = m_app.GetEngine().Entries();
        // The entry pointer is tested before it is called. Either a missing entry or a failed call
        // gives an empty reference, which makes the manager's Save return false.
        if (!entries.Project_GetGlobalMultiURLSerializer ||
            !entries.Project_GetGlobalMultiURLSerializer(vorx::kIdMultiUrlSerializer, &raw)) {
            return {};
        }
        // The call hands over a reference in raw, so it is adopted without adding another.
        return vorx::Ref<vorx::IMultiUrlSerializer>::adopt(raw);
    }
    std::int64_t GetMaximumDiscCapacity(std::int32_t discType,
                                        std::int64_t hintBytes) const override {
        return m_app.GetMaximumDiscCapacity(discType, hintBytes);
    }
    std::int32_t GetDiscGroup(std::int32_t discType, std::int64_t capacity) const override {
        // The capacity matters as well as the type, since the group is chosen for the size.
        return m_app.GetDiscGroupForSize(discType, capacity);
    }
    bool IsDiscTypeRewriteable(std::int32_t discType) const override {
        return m_app.IsDiscTypeRewriteable(discType);
    }
    std::int32_t GetDiscTypeCategory(std::int32_t discType) const override {
        return m_app.GetDiscTypeCategory(discType);
    }
    bool IsWritingToImage() const override { return m_app.IsWritingToImage(); }
    std::int32_t GetCurrentDiscIndex() const override { return m_app.GetCurrentDiscIndex(); }
    void EndReportProcess(const char* type) override { m_app.GetSessionReport().EndProcess(type); }
    std::unique_ptr<CProjectData> MakeProjectData() override {
        // Each call makes a new object that belongs to the caller; the host keeps none.
        return std::make_unique<CProjectData>(applicationProjectEngine(m_app), &m_app);
    }

private:
    // A plain reference: the host does not keep the application alive.
    CKelvadApp& m_app;
};

}  // namespace

std::shared_ptr<IDataDiscSpanningHost> makeDataDiscSpanningAppHost(CKelvadApp& app) {
    return std::make_shared<CDataDiscSpanningAppHost>(app);
}
