/*
 * Passes notices from the options and the filter provider to a stored callback, and drops them
 * once Detach has emptied it.
 */
#include "kelvad/taskpages/OptionListenerFaces.h"

vorx::Ref<COptionsListenerFace> COptionsListenerFace::Create(Callback callback) {
    return vorx::Ref<COptionsListenerFace>::adopt(new COptionsListenerFace(std::move(callback)));
}

void COptionsListenerFace::OnOptionChanged(vorx::IOptions*, std::int32_t option,
                                           std::int64_t value) {
    if (m_callback) {
        // The callback may detach this face: keep it for the call.
        const Callback callback = m_callback;
        callback(option, value);
    }
}

vorx::Ref<CFilterProviderListenerFace> CFilterProviderListenerFace::Create(Callback callback) {
    return vorx::Ref<CFilterProviderListenerFace>::adopt(
        new CFilterProviderListenerFace(std::move(callback)));
}

void CFilterProviderListenerFace::OnFilterChanged(vorx::IOptionsFilterProvider* provider) {
    if (m_callback) {
        // Detach called from within the callback would otherwise destroy the function object while
        // it runs; the copy lasts until the call returns.
        const Callback callback = m_callback;
        callback(provider);
    }
}
