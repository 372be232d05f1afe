/*
 * Makes the project's node state manager from the engine project's "Data" component; without one,
 * nothing changes.
 */
#include "kelvad/app/KelvadApp.h"

void CKelvadApp::AttachNodeStateManager() {
    if (!m_nodeStateManagerFactory || !m_project.engineProject) {
        return;
    }
    const auto data =
        vorx::Ref<vorx::IInterface>::adopt(m_project.engineProject->GetComponent("Data"));
    if (data) {
        m_project.nodeStateManager = m_nodeStateManagerFactory(data.get());
    }
}
