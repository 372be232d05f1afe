#pragma once
// The checkboxes of the write-options dialog. Each binds a checkbox window that the dialog
// creates: engine-bound ones to one write option of the engine, plain ones to a job setting
// that the dialog reads itself.
//
// An engine-bound checkbox settles its option through the options filter when it is attached
// (the stored value, else the filter's default, else its unchecked value, corrected by the
// filter), shows whether the value is its checked one, is enabled only while the filter allows
// both its values, and writes its value when clicked (Apply). It listens to the options object
// and to the filter provider through faces of its own; the finalize and write-mode checkboxes,
// which share option 5, follow each other's changes that way.
//
// The dialog owns the checkboxes (and, as wx parent, their windows). GUI thread.

#include <cstdint>
#include <utility>

#include "vanto/core/String.h"
#include "vorx/Interface.h"
#include "vorx/Writer.h"

class CFilterProviderListenerFace;
class CKelvadApp;
class COptionsListenerFace;
class wxCheckBox;

// The bits of the write mode (option 5): track at once (clear: disc at once), finalize.
namespace writeoption {
inline constexpr std::int32_t kTrackAtOnceBit = 0x1;
inline constexpr std::int32_t kFinalizeBit = 0x2;
}  // namespace writeoption

class COptionCheckboxBase {
public:
    virtual ~COptionCheckboxBase() = default;
    COptionCheckboxBase(const COptionCheckboxBase&) = delete;
    COptionCheckboxBase& operator=(const COptionCheckboxBase&) = delete;

    // Keeps the window, gives it the text expanded for the disc type and shows it.
    virtual bool Attach(wxCheckBox* window, std::int32_t discType);
    // Takes the window's state (nothing for a plain checkbox: its owner reads it).
    virtual void Apply() {}

    bool IsChecked() const;
    void SetChecked(bool checked);
    wxCheckBox* GetWindow() const { return m_window; }
    // The text as looked up at construction.
    const vanto::String& GetText() const { return m_text; }

protected:
    // The text of the key (English default), with the placeholders of the current medium
    // expanded when expandForMedium is set.
    COptionCheckboxBase(CKelvadApp& app, const char16_t* key, const char16_t* english,
                        bool expandForMedium);
    void BindWindow(wxCheckBox* window, std::int32_t discType);

    CKelvadApp& m_app;

private:
    wxCheckBox* m_window = nullptr;
    bool m_expandForMedium;
    // The looked-up text, and the same expanded for the current medium.
    vanto::String m_rawText;
    vanto::String m_text;
};

class CDiscWriterOptionCheckbox : public COptionCheckboxBase {
public:
    ~CDiscWriterOptionCheckbox() override;

    // Binds the window to the option of options under the provider's filter: false, with the
    // options not taken, when the provider has no filter or the filter does not offer the
    // option with both values.
    virtual bool AttachToOptions(wxCheckBox* window, vorx::IOptions* options,
                                 vorx::IOptionsFilterProvider* provider, std::int32_t discType);
    std::int32_t GetOptionId() const { return m_option; }
    // Settles the option's value through the filter and shows it.
    virtual void Refresh();
    // The options object says the option now holds value (nothing here).
    virtual void OnOptionChanged(std::int32_t option, std::int64_t value);
    // A filter exists and allows the option with both values.
    virtual bool IsAvailable() const;
    // Writes the checked value when the window is checked, else the unchecked one.
    void Apply() override;

    std::int32_t GetCheckedValue() const { return m_checked; }
    std::int32_t GetUncheckedValue() const { return m_unchecked; }
    bool IsEnabled() const;

protected:
    CDiscWriterOptionCheckbox(CKelvadApp& app, const char16_t* key, const char16_t* english,
                              bool expandForMedium, std::int32_t option, std::int32_t checked,
                              std::int32_t unchecked);
    void SetValues(std::int32_t checked, std::int32_t unchecked);
    bool Allows(std::int32_t value) const;
    // Enabled exactly while the filter allows both values.
    void UpdateEnabled();

private:
    void Detach();

    std::int32_t m_checked;
    std::int32_t m_unchecked;
    std::int32_t m_option;
    vorx::Ref<vorx::IOptions> m_options;
    vorx::Ref<vorx::IOptionsFilterProvider> m_provider;
    vorx::Ref<vorx::IOptionsFilter> m_filter;
    vorx::Ref<COptionsListenerFace> m_optionsListener;
    vorx::Ref<CFilterProviderListenerFace> m_providerListener;
};

class CSimulateCheckbox final : public CDiscWriterOptionCheckbox {
public:
    explicit CSimulateCheckbox(CKelvadApp& app);
};

class CVerifyCheckbox final : public CDiscWriterOptionCheckbox {
public:
    explicit CVerifyCheckbox(CKelvadApp& app);
};

class CCacheCheckbox final : public CDiscWriterOptionCheckbox {
public:
    explicit CCacheCheckbox(CKelvadApp& app);
};

class CFormatCheckbox final : public CDiscWriterOptionCheckbox {
public:
    explicit CFormatCheckbox(CKelvadApp& app);
};

// One bit of the write mode (option 5). Its checked and unchecked values keep the mode's other
// bit as the option holds it; it is offered when the filter allows both values with the other
// bit clear or both with it set.
class CWriteModeBitCheckbox : public CDiscWriterOptionCheckbox {
public:
    void OnOptionChanged(std::int32_t option, std::int64_t value) override;
    bool IsAvailable() const override;
    // The checked and unchecked values for a mode, keeping its other bit.
    std::pair<std::int32_t, std::int32_t> ValuesFor(std::int32_t mode) const;

protected:
    // bit is the mode's bit the box stands for; checkedSetsBit tells whether a tick sets it;
    // checked and unchecked are the values until the option says otherwise.
    CWriteModeBitCheckbox(CKelvadApp& app, const char16_t* key, const char16_t* english,
                          std::int32_t bit, bool checkedSetsBit, std::int32_t checked,
                          std::int32_t unchecked);

private:
    std::int32_t m_bit;
    bool m_checkedSetsBit;
};

// The finalize bit: checked 2 / unchecked 0 while the mode is disc at once, 3 / 1 while it is
// track at once.
class CFinalizeCheckbox final : public CWriteModeBitCheckbox {
public:
    explicit CFinalizeCheckbox(CKelvadApp& app);
};

// Disc at once, the track-at-once bit clear: checked 0 / unchecked 1 while the mode does not
// finalize, 2 / 3 while it does.
class CWriteModeCheckbox final : public CWriteModeBitCheckbox {
public:
    explicit CWriteModeCheckbox(CKelvadApp& app);
};

class CShutDownAfterBurningCheckbox final : public COptionCheckboxBase {
public:
    explicit CShutDownAfterBurningCheckbox(CKelvadApp& app);
};

class CPlaySoundAfterBurningCheckbox final : public COptionCheckboxBase {
public:
    explicit CPlaySoundAfterBurningCheckbox(CKelvadApp& app);
};

class CDiscSpanningSortingCheckbox final : public COptionCheckboxBase {
public:
    explicit CDiscSpanningSortingCheckbox(CKelvadApp& app);
};
