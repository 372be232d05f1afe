/*
 * Holds the table of skinned widgets and runs their messages through the override recorded for
 * each. dispatchSkinMessage does the whole sequence in one call; beginSkinMessage and
 * finishSkinMessage split it around handling that runs elsewhere. Both ways share runProcedure,
 * which picks the override's three member functions for the window's kind from a table. A weak
 * reference on each widget drops its entry when the widget dies.
 */
#include "common/skin/WindowMap.h"

#include <stdexcept>

#include <glib-object.h>

namespace common::skin {

// m_hooks starts out null and is filled in separately; set and erase accept a record without
// hooks.
CProcMapping::CProcMapping(WindowProc previous, std::shared_ptr<ISkinMessageOverride> override,
                           vanto::P<vanto::gui::IBaseSkinProvider> provider, EPainterKind kind)
    : m_previous(previous),
      m_override(std::move(override)),
      m_provider(std::move(provider)),
      m_kind(kind) {}

CWindowMap& CWindowMap::instance() {
    // Never destroyed: widgets finalised during exit still find the map.
    static CWindowMap* map = new CWindowMap();
    return *map;
}

// The caller shares ownership, so the record it got outlives a later erase.
std::shared_ptr<CProcMapping> CWindowMap::find(WindowHandle window) const {
    const auto found = m_entries.find(window);
    return found == m_entries.end() ? nullptr : found->second;
}

void CWindowMap::set(WindowHandle window, std::shared_ptr<CProcMapping> mapping) {
    auto found = m_entries.find(window);
    if (found == m_entries.end()) {
        // Registered only with a new entry; a replacement keeps the existing reference. There is
        // thus one weak reference per entry, and erase must pass the same function and data to
        // release it.
        g_object_weak_ref(G_OBJECT(window), reinterpret_cast<GWeakNotify>(&onWidgetFinalized),
                          this);
        m_entries.emplace(window, std::move(mapping));
        return;
    }
    // The new record is in place before the old hooks are removed, so a lookup made during the
    // removal finds the new one.
    const std::shared_ptr<CProcMapping> earlier = std::move(found->second);
    found->second = std::move(mapping);
    if (earlier && earlier->m_hooks) {
        earlier->m_hooks->remove();
    }
}

bool CWindowMap::erase(WindowHandle window) {
    const auto found = m_entries.find(window);
    if (found == m_entries.end()) {
        return false;
    }
    // Entry and weak reference go first, and the local pointer keeps the hooks alive until remove
    // has run. A weak reference left behind would still fire when the widget dies.
    const std::shared_ptr<CProcMapping> mapping = std::move(found->second);
    m_entries.erase(found);
    g_object_weak_unref(G_OBJECT(window), reinterpret_cast<GWeakNotify>(&onWidgetFinalized), this);
    if (mapping && mapping->m_hooks) {
        mapping->m_hooks->remove();
    }
    return true;
}

// GObject discards a weak reference as it fires, so no unref is needed here.
void CWindowMap::onWidgetFinalized(void* data, void* widget) {
    // The widget's signal handlers are gone with it: only the entry is left to drop.
    static_cast<CWindowMap*>(data)->m_entries.erase(static_cast<WindowHandle>(widget));
}

namespace {

struct SKindOps {
    MessageResult (ISkinMessageOverride::*on)(WindowHandle, SSkinMessage&,
                                              vanto::gui::IBaseSkinProvider*, bool&);
    void (ISkinMessageOverride::*after)(WindowHandle, SSkinMessage&,
                                        vanto::gui::IBaseSkinProvider*);
    void (ISkinMessageOverride::*setProc)(WindowProc, vanto::gui::IBaseSkinProvider*);
};

// Each kind K in the list yields onKMessage, afterKMessage and setKWindowProc, so the override
// must declare all three or the table does not compile. A kind outside the list makes at() throw.
const SKindOps& opsOf(EPainterKind kind) {
    static const std::map<EPainterKind, SKindOps> table = {
#define TW_SKIN_KIND_OPS(K)                                                            \
    {EPainterKind::K,                                                                  \
     {&ISkinMessageOverride::on##K##Message, &ISkinMessageOverride::after##K##Message, \
      &ISkinMessageOverride::set##K##WindowProc}},
        TW_SKIN_KINDS(TW_SKIN_KIND_OPS)
#undef TW_SKIN_KIND_OPS
    };
    return table.at(kind);
}

}  // namespace

namespace {

enum class EPrevious { Run, Defer };

SDispatchResult runProcedure(WindowHandle window, SSkinMessage& message, EPainterKind kind,
                             EPrevious mode) {
    const std::shared_ptr<CProcMapping> mapping = CWindowMap::instance().find(window);
    if (!mapping) {
        // There is no record to take a kind from, so the argument decides. Only the
        // dispatchSkinMessage overload that takes a kind can get here without a record; the other
        // callers throw first.
        if (kind == EPainterKind::UpDownControl) {
            return {};
        }
        throw std::out_of_range("window is not in the skin window map");
    }
    // Own copies: the record may be replaced or erased while the message runs.
    const std::shared_ptr<ISkinMessageOverride> override = mapping->m_override;
    const vanto::P<vanto::gui::IBaseSkinProvider> provider = mapping->m_provider;
    const WindowProc previous = mapping->m_previous;
    const SKindOps& ops = opsOf(kind);

    // The previous procedure and provider are handed over before the on-message step, for every
    // message, so that step works with the values of this window's record.
    SDispatchResult outcome;
    ((*override).*ops.setProc)(previous, provider.get());
    outcome.result = ((*override).*ops.on)(window, message, provider.get(), outcome.handled);
    // A handled message skips the previous procedure but still gets its after-message. An
    // unhandled one takes the previous procedure's result, or keeps the painter's when there is
    // none. Defer leaves with the after-message still owed.
    if (!outcome.handled) {
        if (mode == EPrevious::Defer) {
            return outcome;
        }
        if (previous != nullptr) {
            outcome.result = previous(window, message);
        }
    }
    ((*override).*ops.after)(window, message, provider.get());
    return outcome;
}

}  // namespace

SDispatchResult dispatchSkinMessage(WindowHandle window, SSkinMessage& message, EPainterKind kind) {
    return runProcedure(window, message, kind, EPrevious::Run);
}

// Call finishSkinMessage only if handled comes back false; otherwise the after-message would run
// twice.
SDispatchResult beginSkinMessage(WindowHandle window, SSkinMessage& message) {
    const std::shared_ptr<CProcMapping> mapping = CWindowMap::instance().find(window);
    if (!mapping) {
        throw std::out_of_range("window is not in the skin window map");
    }
    return runProcedure(window, message, mapping->m_kind, EPrevious::Defer);
}

// The record is looked up afresh, so if it was replaced since beginSkinMessage, the new override
// receives the after-message.
void finishSkinMessage(WindowHandle window, SSkinMessage& message) {
    const std::shared_ptr<CProcMapping> mapping = CWindowMap::instance().find(window);
    if (!mapping) {
        return;
    }
    const std::shared_ptr<ISkinMessageOverride> override = mapping->m_override;
    const vanto::P<vanto::gui::IBaseSkinProvider> provider = mapping->m_provider;
    ((*override).*opsOf(mapping->m_kind).after)(window, message, provider.get());
}

SDispatchResult dispatchSkinMessage(WindowHandle window, SSkinMessage& message) {
    const std::shared_ptr<CProcMapping> mapping = CWindowMap::instance().find(window);
    if (!mapping) {
        throw std::out_of_range("window is not in the skin window map");
    }
    return dispatchSkinMessage(window, message, mapping->m_kind);
}

}  // namespace common::skin
