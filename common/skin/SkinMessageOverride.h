#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "common/skin/SkinMessage.h"

namespace vanto::gui {
class IBaseSkinProvider;
}

namespace common::skin {

class CSkinnedPainterBase;

// The kinds of skinned controls, each served by one painter per skin provider. The numbers
// are the keys of the override's painter map.
enum class EPainterKind : std::int32_t {
    Button = 0,
    RadioButton = 1,
    CheckBox = 2,
    Label = 3,
    ListView = 4,
    ProgressBar = 5,
    Choice = 6,
    Notebook = 7,
    TreeView = 8,
    StatusBar = 9,
    StaticLine = 10,
    TrackBar = 11,
    UpDownControl = 12,
    Edit = 13,
    ListBox = 14,
    Menu = 15,
    Panel = 16,
    GroupBox = 17,
    Dummy = 18,
    ListViewHeader = 19,
};

// The twenty kinds in the order of their operation groups in ISkinMessageOverride.
#define TW_SKIN_KINDS(X) \
    X(CheckBox)          \
    X(Button)            \
    X(RadioButton)       \
    X(Label)             \
    X(ListView)          \
    X(ListViewHeader)    \
    X(ListBox)           \
    X(ProgressBar)       \
    X(Choice)            \
    X(Notebook)          \
    X(TreeView)          \
    X(StatusBar)         \
    X(StaticLine)        \
    X(TrackBar)          \
    X(UpDownControl)     \
    X(Edit)              \
    X(Menu)              \
    X(Panel)             \
    X(GroupBox)          \
    X(Dummy)

// The message hooks of skinned controls, three per control kind K: onKMessage hands a message
// to the painter of K for the provider (making it on first use) and says through handled
// whether the control's own procedure is skipped; afterKMessage shows the painter the message
// once the control's procedure has run; setKWindowProc tells the painter the procedure of the
// control it serves next. GUI thread only. What a painter raises passes to the caller (the
// hooks catch it, log it and let the control draw itself).
class ISkinMessageOverride {
public:
    virtual ~ISkinMessageOverride() = default;

#define TW_SKIN_OVERRIDE_GROUP(K)                                                    \
    virtual MessageResult on##K##Message(WindowHandle window, SSkinMessage& message, \
                                         vanto::gui::IBaseSkinProvider* provider,    \
                                         bool& handled) = 0;                         \
    virtual void after##K##Message(WindowHandle window, SSkinMessage& message,       \
                                   vanto::gui::IBaseSkinProvider* provider) = 0;     \
    virtual void set##K##WindowProc(WindowProc previous,                             \
                                    vanto::gui::IBaseSkinProvider* provider) = 0;
    TW_SKIN_KINDS(TW_SKIN_OVERRIDE_GROUP)
#undef TW_SKIN_OVERRIDE_GROUP
};

// The override every skinned window tree uses: one painter per (kind, provider), made on the
// first message of that kind under that provider and shared by all windows of the pair. The
// map holds the painters; a painter holds its provider (the key only uses its address).
// Made with std::make_shared and shared by the traverser and every window record; GUI thread
// only. A painter whose construction raises (a skin without one of its images) leaves the map
// unchanged and the error passes on. afterKMessage without a painter does nothing.
class CBaseSkinMessageOverride : public ISkinMessageOverride {
public:
    CBaseSkinMessageOverride() = default;
    ~CBaseSkinMessageOverride() override;

#define TW_SKIN_OVERRIDE_DECL(K)                                                                   \
    MessageResult on##K##Message(WindowHandle window, SSkinMessage& message,                       \
                                 vanto::gui::IBaseSkinProvider* provider, bool& handled) override; \
    void after##K##Message(WindowHandle window, SSkinMessage& message,                             \
                           vanto::gui::IBaseSkinProvider* provider) override;                      \
    void set##K##WindowProc(WindowProc previous, vanto::gui::IBaseSkinProvider* provider) override;
    TW_SKIN_KINDS(TW_SKIN_OVERRIDE_DECL)
#undef TW_SKIN_OVERRIDE_DECL

    // The painter of the pair, or null before its first message.
    std::shared_ptr<CSkinnedPainterBase> findPainter(EPainterKind kind,
                                                     vanto::gui::IBaseSkinProvider* provider) const;

private:
    using Key = std::pair<std::int32_t, std::uintptr_t>;

    CSkinnedPainterBase& ensurePainter(EPainterKind kind, vanto::gui::IBaseSkinProvider* provider);
    MessageResult onMessage(EPainterKind kind, WindowHandle window, SSkinMessage& message,
                            vanto::gui::IBaseSkinProvider* provider, bool& handled);
    void afterMessage(EPainterKind kind, WindowHandle window, SSkinMessage& message,
                      vanto::gui::IBaseSkinProvider* provider);
    void setWindowProc(EPainterKind kind, WindowProc previous,
                       vanto::gui::IBaseSkinProvider* provider);

    std::map<Key, std::shared_ptr<CSkinnedPainterBase>> m_painters;
};

// The painter of a kind for a provider, with the fixed arguments each kind is made with.
std::shared_ptr<CSkinnedPainterBase> makePainter(EPainterKind kind,
                                                 vanto::gui::IBaseSkinProvider* provider);

}  // namespace common::skin
