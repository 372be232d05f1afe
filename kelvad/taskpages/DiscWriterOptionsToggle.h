#pragma once
// A toggle of the write-options strip that switches one integer write option of the engine
// between the value written while it is pressed and the one written while it is released. It
// follows the filter of the application's provider: the option's value is completed and
// corrected to what the filter accepts and written back, the check state shows the result, and
// the button is enabled only while the filter allows both of its values. A click writes the
// option and tells the change listener its id.
//
// The object is also the engine's listener of the options (id 153) and of the provider (id
// 155): both views share one reference count, which starts at 1 for the strip that owns the
// button; the strip deletes it directly. GUI thread.

#include <cstdint>

#include "kelvad/taskpages/OptionChangedListener.h"
#include "kelvad/taskpages/OptionsToggleButton.h"
#include "vorx/EngineDefaults.h"
#include "vorx/Interface.h"
#include "vorx/Writer.h"

class CDiscWriterOptionsToggleButtonCtrl
    : public COptionsToggleButtonCtrl,
      public vorx::CInterface_Impl<vorx::IOptionsListener, vorx::kIdOptionsListener>,
      public vorx::IOptionsFilterProviderListener {
public:
    // listener (borrowed, may be null) is told the option id after each click.
    CDiscWriterOptionsToggleButtonCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                                       std::int32_t backgroundKind, const wxString& title,
                                       const wxString& description, const std::string& iconName,
                                       IOptionChangedListener* listener, std::int32_t optionId,
                                       std::int32_t pressedValue, std::int32_t releasedValue);
    ~CDiscWriterOptionsToggleButtonCtrl() override;

    // Creates the window and binds the button to the options and the provider; false (and the
    // options left unbound) when the window cannot be made, the provider has no filter or the
    // option is not available under it.
    virtual bool CreateForOptions(const wxRect& rect, wxWindow* parent, wxWindowID id,
                                  std::int32_t discType, vorx::IOptions* options,
                                  vorx::IOptionsFilterProvider* provider, const TiXmlDocument* skin,
                                  const COptionsToggleButtonCtrl* first);
    // The options changed option to value; nothing here, the write-mode toggles follow it.
    virtual void OnOptionChanged(std::int32_t optionId, std::int32_t value);
    // Brings the option's value, the check state and the enabled state into line.
    virtual void UpdateFromOptions();
    virtual bool IsOptionAvailable();
    virtual bool AreBothValuesAllowed(vorx::IOptionsFilter* filter, std::int32_t optionId,
                                      std::int32_t pressedValue, std::int32_t releasedValue);
    virtual void NotifyOptionChanged();

    // Writes the value of the check state the click left and tells the listener.
    void OnClicked() override;

    // Both views: one count; QueryInterface gives the provider-listener view for 0 and 155,
    // the options-listener view for 54 and 153.
    std::int32_t AddRef() override;
    std::int32_t Release() override;
    bool QueryInterface(std::int32_t id, void** out) override;
    // Attach and detach notices of both subjects are not needed.
    void OnAttach(vorx::IInterface* subject) override {}
    void OnDetach(vorx::IInterface* subject) override {}
    // vorx::IOptionsListener: the options object is not needed.
    void OnOptionChanged(vorx::IOptions* options, std::int32_t option, std::int64_t value) override;
    // vorx::IOptionsFilterProviderListener: the provider's current filter taken; the strip
    // rebuilds the buttons after each evaluation of the medium.
    void OnFilterChanged(vorx::IOptionsFilterProvider* provider) override;

    std::int32_t GetOptionId() const { return m_optionId; }
    std::int32_t GetPressedValue() const { return m_pressedValue; }
    std::int32_t GetReleasedValue() const { return m_releasedValue; }
    bool IsBound() const { return static_cast<bool>(m_options); }
    vorx::IOptionsFilter* GetFilter() const { return m_filter.get(); }

protected:
    // Whether the held filter allows both values of the current pair for the option.
    bool FilterAllowsBothValues();
    // Enabled exactly while a filter is held that allows both values of the pair.
    void EnableForFilter();
    void SetValues(std::int32_t pressedValue, std::int32_t releasedValue) {
        m_pressedValue = pressedValue;
        m_releasedValue = releasedValue;
    }

private:
    // Unregisters both views and lets options, provider and filter go.
    void Detach();
    vorx::IOptionsListener* OptionsView() { return this; }
    vorx::IOptionsFilterProviderListener* ProviderView() { return this; }

    vorx::Ref<vorx::IOptions> m_options;
    vorx::Ref<vorx::IOptionsFilterProvider> m_provider;
    vorx::Ref<vorx::IOptionsFilter> m_filter;
    const std::int32_t m_optionId;
    std::int32_t m_pressedValue;
    std::int32_t m_releasedValue;
    IOptionChangedListener* const m_listener;
};
