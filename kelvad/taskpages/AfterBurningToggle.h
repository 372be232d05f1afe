#pragma once
// What the strip's after-write toggles share: their texts looked up and expanded at
// construction, and the application's options (or those given, or none) taken when the window
// is made. Without options the toggle is unchecked and disabled, and Create fails, so that the
// strip lets it go. Subclasses read their check state in ReadState and store it on a click.
// GUI thread.

#include "kelvad/taskpages/OptionsToggleButton.h"

class IGlobalOptionsProvider;

class CAfterBurningToggleCtrl : public COptionsToggleButtonCtrl {
public:
    struct STexts {
        const char16_t* titleKey;
        const char16_t* title;
        const char16_t* descriptionKey;
        const char16_t* description;
        const char* iconName;
    };

    CAfterBurningToggleCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                            std::int32_t backgroundKind, const STexts& texts,
                            IGlobalOptionsProvider* options);

    bool Create(const wxRect& rect, wxWindow* parent, wxWindowID id, std::int32_t discType,
                const TiXmlDocument* skin, const COptionsToggleButtonCtrl* first) override;

protected:
    // The check state from the options, once the window is made.
    virtual void ReadState(IGlobalOptionsProvider& options) = 0;
    // None before Create, or without options.
    IGlobalOptionsProvider* Options() const { return m_options; }

private:
    IGlobalOptionsProvider* const m_source;
    IGlobalOptionsProvider* m_options = nullptr;
};
