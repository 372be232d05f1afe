#pragma once
// The application's write-option filter provider: the engine writer's filter wrapped in the
// rules of the current project type, and the writer provider's change notices relayed to the
// option controls.

#include <atomic>
#include <cstdint>
#include <memory>

#include "vorx/Writer.h"

class CKelvadApp;

// What the provider reads of the application on every CreateFilter.
class IOptionsFilterState {
public:
    virtual ~IOptionsFilterState() = default;
    virtual bool HasCurrentDrive() const = 0;
    virtual bool HasEngineWriter() const = 0;
    // The engine writer's own provider, one reference; none without a writer.
    virtual vorx::Ref<vorx::IOptionsFilterProvider> GetWriterFilterProvider() const = 0;
    virtual std::int32_t GetProjectType() const = 0;
    // Set only while the engine project of a backup is created.
    virtual bool IsCreatingBackup() const = 0;
};

// The engine's makers of the relay (id 156), the chain (101) and the rule builder (147).
struct SOptionsFilterMakers {
    using Maker = bool (*)(std::int32_t id, vorx::IInterface** out);
    Maker relay = nullptr;
    Maker chain = nullptr;
    Maker builder = nullptr;
};

// The state and makers of the running application.
std::unique_ptr<IOptionsFilterState> applicationFilterState(CKelvadApp& app);
SOptionsFilterMakers applicationFilterMakers(CKelvadApp& app);

// The provider (interface id 154; its listener face answers 155 and 54). Made once the engine
// writer exists, it registers its listener face with the writer's provider and relays that
// provider's filter changes to its own listeners. A maker that gives nothing leaves the provider
// without relay (listeners are refused, no notice is passed on) or without filter (CreateFilter
// gives none). GUI thread, except the change notices, which come on the thread that notified.
class CMerivOptionsFilterProvider final : public vorx::IOptionsFilterProvider {
public:
    // One reference for the caller.
    static vorx::Ref<CMerivOptionsFilterProvider> Create(
        std::shared_ptr<const IOptionsFilterState> state, SOptionsFilterMakers makers);

    std::int32_t AddRef() override;
    std::int32_t Release() override;
    bool QueryInterface(std::int32_t id, void** out) override;

    vorx::IOptionsFilter* CreateFilter() override;
    bool AddListener(vorx::IOptionsFilterProviderListener* listener) override;
    void NotifyListeners(vorx::IOptionsFilterProvider* source, std::int32_t event) override;
    bool RemoveListener(vorx::IOptionsFilterProviderListener* listener) override;

    // Whether the writer's provider is still held (it detaches when it goes away).
    bool IsAttachedToWriter() const { return static_cast<bool>(m_writerProvider); }

private:
    // The listener face the writer's provider calls. Counted on its own, so that the writer's
    // provider holding it keeps no reference to the provider: the provider detaches it when it
    // goes.
    class CListenerFace final : public vorx::IOptionsFilterProviderListener {
    public:
        explicit CListenerFace(CMerivOptionsFilterProvider* owner) : m_owner(owner) {}
        std::int32_t AddRef() override { return ++m_count; }
        std::int32_t Release() override;
        bool QueryInterface(std::int32_t id, void** out) override;
        void OnAttach(vorx::IInterface* subject) override;
        void OnDetach(vorx::IInterface* subject) override;
        void OnFilterChanged(vorx::IOptionsFilterProvider* provider) override;
        void Detach() { m_owner = nullptr; }

    private:
        std::atomic<std::int32_t> m_count{1};
        CMerivOptionsFilterProvider* m_owner;
    };

    CMerivOptionsFilterProvider(std::shared_ptr<const IOptionsFilterState> state,
                                SOptionsFilterMakers makers);
    ~CMerivOptionsFilterProvider() override;

    // A chain of the rule (option, lowest, highest, default) around inner; none when the engine
    // gives no chain, builder or rule filter.
    vorx::Ref<vorx::IOptionsFilter> Around(std::int32_t option, std::int32_t lowest,
                                           std::int32_t highest, std::int32_t defaultValue,
                                           const vorx::Ref<vorx::IOptionsFilter>& inner) const;

    std::atomic<std::int32_t> m_count{1};
    vorx::Ref<CListenerFace> m_listenerFace;
    std::shared_ptr<const IOptionsFilterState> m_state;
    SOptionsFilterMakers m_makers;
    vorx::Ref<vorx::IOptionsFilterProvider> m_writerProvider;
    vorx::Ref<vorx::IOptionsFilterRelay> m_relay;
};
