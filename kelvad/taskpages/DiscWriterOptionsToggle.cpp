/*
 * Keeps a toggle button and one integer option of the engine in step, within what the current
 * filter accepts. CreateForOptions makes the window, registers with the provider, takes its filter
 * and only then binds the options and calls UpdateFromOptions, which settles value, check state
 * and enabling. From then on a click writes the option, and a change of the filter replaces the
 * held one. Detach undoes both registrations and runs before a new binding as well as at
 * destruction.
 */
#include "kelvad/taskpages/DiscWriterOptionsToggle.h"

CDiscWriterOptionsToggleButtonCtrl::CDiscWriterOptionsToggleButtonCtrl(
    CKelvadApp& app, IMasterBackgroundProvider* provider, std::int32_t backgroundKind,
    const wxString& title, const wxString& description, const std::string& iconName,
    IOptionChangedListener* listener, std::int32_t optionId, std::int32_t pressedValue,
    std::int32_t releasedValue)
    : COptionsToggleButtonCtrl(app, provider, backgroundKind, title, description, iconName),
      m_optionId(optionId),
      m_pressedValue(pressedValue),
      m_releasedValue(releasedValue),
      m_listener(listener) {}

CDiscWriterOptionsToggleButtonCtrl::~CDiscWriterOptionsToggleButtonCtrl() {
    // The registrations hold references of the options and the provider: the object is taken
    // out of both before it goes.
    Detach();
}

// Each listener is removed while the reference to its subject is still held, as there is nothing
// to call through after the reset. The null tests make a second call harmless.
void CDiscWriterOptionsToggleButtonCtrl::Detach() {
    if (m_options) {
        m_options->RemoveListener(OptionsView());
    }
    if (m_provider) {
        m_provider->RemoveListener(ProviderView());
    }
    m_options.reset();
    m_provider.reset();
    m_filter.reset();
}

bool CDiscWriterOptionsToggleButtonCtrl::CreateForOptions(const wxRect& rect, wxWindow* parent,
                                                          wxWindowID id, std::int32_t discType,
                                                          vorx::IOptions* options,
                                                          vorx::IOptionsFilterProvider* provider,
                                                          const TiXmlDocument* skin,
                                                          const COptionsToggleButtonCtrl* first) {
    // A repeated call first gives up the earlier options and provider, so that no registration
    // with them is left behind.
    Detach();
    if (!Create(rect, parent, id, discType, skin, first)) {
        return false;
    }
    if (provider == nullptr) {
        return false;
    }
    m_provider = vorx::Ref<vorx::IOptionsFilterProvider>::share(provider);
    m_provider->AddListener(ProviderView());
    m_filter = vorx::Ref<vorx::IOptionsFilter>::adopt(m_provider->CreateFilter());
    // On this failure the provider registration and any filter stay until Detach. The options are
    // not bound, so IsBound is false and OnClicked does nothing.
    if (!m_filter || !IsOptionAvailable() || options == nullptr) {
        return false;
    }
    m_options = vorx::Ref<vorx::IOptions>::share(options);
    // Registered before the update, so a change written by UpdateFromOptions already comes back to
    // this object as a notice.
    m_options->AddListener(OptionsView());
    UpdateFromOptions();
    return true;
}

void CDiscWriterOptionsToggleButtonCtrl::OnOptionChanged(std::int32_t, std::int32_t) {}

// The value is settled in order: the option's own, else the filter's default, else the released
// value, and last the filter's correction. With the pair 1/0, an unset option and a default of 1
// that needs no correction, 1 is written and the button is checked.
void CDiscWriterOptionsToggleButtonCtrl::UpdateFromOptions() {
    if (!m_options) {
        Enable(false);
        return;
    }
    std::int32_t value = m_options->GetInt(m_optionId);
    if (!m_options->HasValue(m_optionId)) {
        std::int32_t fallback = 0;
        value = m_filter && m_filter->GetDefaultValue(m_optionId, &fallback) ? fallback
                                                                             : m_releasedValue;
    }
    std::int32_t corrected = 0;
    if (m_filter && m_filter->CorrectValue(m_optionId, value, &corrected)) {
        value = corrected;
    }
    m_options->SetInt(m_optionId, value);
    // The options tell their listeners of changes only: the pair of the write-mode toggles
    // follows a value that was already there all the same.
    OnOptionChanged(m_optionId, value);
    // Only the pressed value checks the button; a corrected value outside the pair shows as
    // released.
    SetCheck(value == m_pressedValue);
    // The provider may have delivered no filter after a change. The enabled state then stays as it
    // was.
    if (!m_filter) {
        return;
    }
    EnableForFilter();
}

bool CDiscWriterOptionsToggleButtonCtrl::IsOptionAvailable() {
    return AreBothValuesAllowed(m_filter.get(), m_optionId, m_pressedValue, m_releasedValue);
}

// The pair comes in as parameters, so a caller can test values other than the current ones. A null
// filter allows nothing.
bool CDiscWriterOptionsToggleButtonCtrl::AreBothValuesAllowed(vorx::IOptionsFilter* filter,
                                                              std::int32_t optionId,
                                                              std::int32_t pressedValue,
                                                              std::int32_t releasedValue) {
    return filter != nullptr && filter->IsValueAllowed(optionId, releasedValue) &&
           filter->IsValueAllowed(optionId, pressedValue);
}

void CDiscWriterOptionsToggleButtonCtrl::NotifyOptionChanged() {
    if (m_listener != nullptr) {
        m_listener->OnOptionChanged(m_optionId);
    }
}

// EnableForFilter asks this method and not the virtual IsOptionAvailable. An override of the
// latter therefore changes what CreateForOptions accepts, but not the enabling.
bool CDiscWriterOptionsToggleButtonCtrl::FilterAllowsBothValues() {
    return AreBothValuesAllowed(m_filter.get(), m_optionId, m_pressedValue, m_releasedValue);
}

void CDiscWriterOptionsToggleButtonCtrl::EnableForFilter() {
    Enable(FilterAllowsBothValues());
}

void CDiscWriterOptionsToggleButtonCtrl::OnClicked() {
    if (!IsCreated() || !m_options) {
        return;
    }
    // The option is written before the listener is told, so the listener can already read the new
    // value.
    m_options->SetInt(m_optionId, GetCheck() ? m_pressedValue : m_releasedValue);
    NotifyOptionChanged();
}

std::int32_t CDiscWriterOptionsToggleButtonCtrl::AddRef() {
    return CInterface_Impl::AddRef();
}

std::int32_t CDiscWriterOptionsToggleButtonCtrl::Release() {
    return CInterface_Impl::Release();
}

// The pointer stored must be that of the matching interface base, since the void pointer loses the
// type and the bases lie at different addresses. An unknown id stores null and adds no reference;
// on success the caller owes one Release.
bool CDiscWriterOptionsToggleButtonCtrl::QueryInterface(std::int32_t id, void** out) {
    void* view = nullptr;
    if (id == vorx::kIdInterface || id == vorx::kIdOptionsFilterProviderListener) {
        view = ProviderView();
    } else if (id == vorx::kIdBaseListener || id == vorx::kIdOptionsListener) {
        view = OptionsView();
    }
    *out = view;
    if (view == nullptr) {
        return false;
    }
    AddRef();
    return true;
}

void CDiscWriterOptionsToggleButtonCtrl::OnOptionChanged(vorx::IOptions*, std::int32_t option,
                                                         std::int64_t value) {
    OnOptionChanged(option, static_cast<std::int32_t>(value));
}

// The old filter is dropped first, so none is left when there is no provider. Check state and
// enabling are not touched until UpdateFromOptions runs.
void CDiscWriterOptionsToggleButtonCtrl::OnFilterChanged(vorx::IOptionsFilterProvider*) {
    m_filter.reset();
    if (m_provider) {
        m_filter = vorx::Ref<vorx::IOptionsFilter>::adopt(m_provider->CreateFilter());
    }
}
