/*
 * Builds option filters on demand and passes change notices on. CreateFilter reads the state anew
 * on each call, takes the inner filter from the writer's provider and sends it through Around once
 * per applicable rule, so the rule added last is asked first. Notices travel the other way: the
 * writer's provider calls the listener face, which forwards them to the relay where outside
 * listeners are registered. The face has its own count and only a bare pointer back, so the
 * destructor has to cut that pointer before the provider is gone.
 */
#include "kelvad/taskpages/OptionsFilterProvider.h"

#include <algorithm>
#include <array>
#include <utility>

#include "kelvad/app/KelvadApp.h"

namespace {

// What one of the engine's makers gives, as the interface of the id; none when it refused or
// gave an object without that interface.
template <class T>
vorx::Ref<T> make(SOptionsFilterMakers::Maker maker, std::int32_t id) {
    vorx::IInterface* made = nullptr;
    if (maker == nullptr || !maker(id, &made) || made == nullptr) {
        return {};
    }
    // The maker's reference is adopted, so it is given back on return whether or not the query
    // finds the interface; the result carries a reference of its own.
    const auto object = vorx::Ref<vorx::IInterface>::adopt(made);
    return vorx::query<T>(object.get(), id);
}

bool isIn(std::int32_t type, std::initializer_list<std::int32_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Asks the application afresh on each call and caches nothing. It holds a plain reference, so the
// application must outlive it.
class CApplicationFilterState final : public IOptionsFilterState {
public:
    explicit CApplicationFilterState(CKelvadApp& app) : m_app(app) {}
    bool HasCurrentDrive() const override { return static_cast<bool>(m_app.GetCurrentDrive()); }
    bool HasEngineWriter() const override { return static_cast<bool>(m_app.GetWriter()); }
    vorx::Ref<vorx::IOptionsFilterProvider> GetWriterFilterProvider() const override {
        const vorx::Ref<vorx::IWriter>& writer = m_app.GetWriter();
        return writer ? vorx::Ref<vorx::IOptionsFilterProvider>::share(
                            writer->GetOptionsFilterProvider())
                      : nullptr;
    }
    std::int32_t GetProjectType() const override { return m_app.GetProjectType(); }
    bool IsCreatingBackup() const override { return m_app.IsBackupProject(); }

private:
    CKelvadApp& m_app;
};

}  // namespace

std::unique_ptr<IOptionsFilterState> applicationFilterState(CKelvadApp& app) {
    return std::make_unique<CApplicationFilterState>(app);
}

SOptionsFilterMakers applicationFilterMakers(CKelvadApp& app) {
    const EngineEntryPoints& entries = app.GetEngine().Entries();
    // Filled by position in the order of the struct's fields: relay, chain, builder. The fields
    // share one function type, so the compiler would not notice two of them swapped.
    return {entries.Project_CreateOptionsFilterProviderAndListener,
            entries.Project_CreateOptionsFilterChain, entries.Project_CreateBuildOptionsFilter};
}

vorx::Ref<CMerivOptionsFilterProvider> CMerivOptionsFilterProvider::Create(
    std::shared_ptr<const IOptionsFilterState> state, SOptionsFilterMakers makers) {
    // The count starts at 1 and adopt takes over that reference, so no AddRef is needed here.
    return vorx::Ref<CMerivOptionsFilterProvider>::adopt(
        new CMerivOptionsFilterProvider(std::move(state), makers));
}

CMerivOptionsFilterProvider::CMerivOptionsFilterProvider(
    std::shared_ptr<const IOptionsFilterState> state, SOptionsFilterMakers makers)
    : m_listenerFace(vorx::Ref<CListenerFace>::adopt(new CListenerFace(this))),
      m_state(std::move(state)),
      m_makers(makers) {
    // The relay is made before the face is registered, so that a notice arriving as early as
    // AddListener can already be forwarded.
    m_relay = make<vorx::IOptionsFilterRelay>(m_makers.relay, vorx::kIdOptionsFilterRelay);
    if (m_state) {
        m_writerProvider = m_state->GetWriterFilterProvider();
    }
    if (m_writerProvider) {
        m_writerProvider->AddListener(m_listenerFace.get());
    }
}

CMerivOptionsFilterProvider::~CMerivOptionsFilterProvider() {
    // Detach comes first because the face can outlive this object if someone else still holds a
    // reference. It also keeps an OnDetach raised during RemoveListener from resetting
    // m_writerProvider while a call through it is running.
    m_listenerFace->Detach();
    if (m_writerProvider) {
        m_writerProvider->RemoveListener(m_listenerFace.get());
    }
}

std::int32_t CMerivOptionsFilterProvider::AddRef() {
    return ++m_count;
}

std::int32_t CMerivOptionsFilterProvider::Release() {
    // The new count is kept in a local because m_count no longer exists after the delete.
    const std::int32_t left = --m_count;
    if (left == 0) {
        delete this;
    }
    return left;
}

bool CMerivOptionsFilterProvider::QueryInterface(std::int32_t id, void** out) {
    if (id == vorx::kIdInterface || id == vorx::kIdOptionsFilterProvider) {
        *out = static_cast<vorx::IOptionsFilterProvider*>(this);
        AddRef();
        return true;
    }
    // The listener ids are answered by the face, a separate object, so its count is raised and not
    // this one's. The face in turn does not answer the provider id, so there is no way back from
    // it through QueryInterface.
    if (id == vorx::kIdBaseListener || id == vorx::kIdOptionsFilterProviderListener) {
        m_listenerFace->AddRef();
        *out = static_cast<vorx::IOptionsFilterProviderListener*>(m_listenerFace.get());
        return true;
    }
    *out = nullptr;
    return false;
}

vorx::Ref<vorx::IOptionsFilter> CMerivOptionsFilterProvider::Around(
    std::int32_t option, std::int32_t lowest, std::int32_t highest, std::int32_t defaultValue,
    const vorx::Ref<vorx::IOptionsFilter>& inner) const {
    // An empty inner is passed through as empty. A layer that could not be built therefore makes
    // the whole filter empty, instead of silently leaving out one rule.
    if (!inner) {
        return {};
    }
    const auto chain = make<vorx::IOptionsFilterChain>(m_makers.chain, vorx::kIdOptionsFilterChain);
    const auto builder =
        make<vorx::IBuildOptionsFilter>(m_makers.builder, vorx::kIdBuildOptionsFilter);
    if (!chain || !builder) {
        return {};
    }
    builder->BeginBuild();
    builder->AddRule(option, lowest, highest, defaultValue);
    builder->EndBuild();
    const auto rule = vorx::Ref<vorx::IOptionsFilter>::adopt(builder->GetFilter());
    if (!rule) {
        return {};
    }
    // The rule first: a chain asks its filters in their order.
    chain->AppendFilter(rule.get());
    chain->AppendFilter(inner.get());
    return chain;
}

vorx::IOptionsFilter* CMerivOptionsFilterProvider::CreateFilter() {
    if (!m_state || !m_state->HasCurrentDrive() || !m_state->HasEngineWriter() ||
        !m_writerProvider) {
        return nullptr;
    }
    const auto base = vorx::Ref<vorx::IOptionsFilter>::adopt(m_writerProvider->CreateFilter());
    if (!base) {
        return nullptr;
    }
    const std::int32_t type = m_state->GetProjectType();
    // Each step wraps the previous result, so order matters. During a backup, type 33 gives the
    // rules for options 4, 2 and 9 from the outside in, then the writer's filter; type 2 gives 5,
    // 4 and 9.
    vorx::Ref<vorx::IOptionsFilter> result = Around(9, 0, 0, 0, base);
    if (isIn(type, {15, 33, 34})) {
        result = Around(2, 1, 1, 1, result);
    }
    if (m_state->IsCreatingBackup() &&
        isIn(type, {1, 2, 8, 13, 14, 15, 18, 25, 26, 27, 31, 32, 33, 34})) {
        result = Around(4, 0, 1, 1, result);
    }
    if (isIn(type, {2, 8, 13, 14, 27, 31})) {
        result = Around(5, 2, 3, 2, result);
    }
    // The caller gets the one reference and must release it; an empty result comes out as null.
    return result.detach();
}

bool CMerivOptionsFilterProvider::AddListener(vorx::IOptionsFilterProviderListener* listener) {
    return m_relay && m_relay->AddListener(listener);
}

void CMerivOptionsFilterProvider::NotifyListeners(vorx::IOptionsFilterProvider* source,
                                                  std::int32_t event) {
    if (m_relay) {
        m_relay->NotifyListeners(source, event);
    }
}

bool CMerivOptionsFilterProvider::RemoveListener(vorx::IOptionsFilterProviderListener* listener) {
    return m_relay && m_relay->RemoveListener(listener);
}

std::int32_t CMerivOptionsFilterProvider::CListenerFace::Release() {
    const std::int32_t left = --m_count;
    if (left == 0) {
        delete this;
    }
    return left;
}

bool CMerivOptionsFilterProvider::CListenerFace::QueryInterface(std::int32_t id, void** out) {
    if (id == vorx::kIdInterface || id == vorx::kIdBaseListener ||
        id == vorx::kIdOptionsFilterProviderListener) {
        *out = static_cast<vorx::IOptionsFilterProviderListener*>(this);
        AddRef();
        return true;
    }
    *out = nullptr;
    return false;
}

void CMerivOptionsFilterProvider::CListenerFace::OnAttach(vorx::IInterface*) {}

void CMerivOptionsFilterProvider::CListenerFace::OnDetach(vorx::IInterface*) {
    if (m_owner != nullptr) {
        // Once the writer's provider is dropped, CreateFilter answers null and the destructor
        // skips RemoveListener. The relay stays, so outside listeners remain registered.
        m_owner->m_writerProvider.reset();
    }
}

void CMerivOptionsFilterProvider::CListenerFace::OnFilterChanged(vorx::IOptionsFilterProvider*) {
    if (m_owner != nullptr && m_owner->m_relay) {
        // The notifying provider is not passed on; the relay is given null in its place. After
        // Detach the notice is dropped.
        m_owner->m_relay->FireFilterChanged(nullptr);
    }
}
