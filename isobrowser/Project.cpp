/*
 * Holds a reference on one engine project for the object's lifetime and hands the chosen image's
 * URI on to the disc objects it makes.
 */
#include "isobrowser/Project.h"

#include "isobrowser/Discs.h"
#include "vanto/core/Pathes.h"

namespace pelk2::utils {

CProject::CProject(PELK_HANDLE project) : m_project(project) {
    engine().addRef(m_project);
}

CProject::~CProject() {
    engine().release(m_project);
}

bool CProject::setSourceDiscImageFile(const vanto::P<vanto::IURI>& image) {
    // Stored before the engine is asked, so a refused image still replaces the former source, and
    // a null image clears it.
    m_sourceUri = image ? image->clone() : nullptr;
    if (!image) {
        return false;
    }
    const std::u16string path =
        vanto::globalObject<vanto::IPathes>()->uriToPath(*image, false).toStdU16String();
    return engine().projectSetSourceDiscImageFile(m_project, path.c_str()) == 1;
}

vanto::P<IDisc> CProject::getVirtualDisc() {
    const EngineTable& api = engine();
    PELK_HANDLE disc = api.projectGetVirtualDisc(m_project);
    if (!disc) {
        return nullptr;
    }
    const bool audio = api.discHasAudioComponent(disc) == 1;
    const bool data = api.discHasDataComponent(disc) == 1;
    vanto::P<IDisc> result;
    if (audio && data) {
        result = vanto::newObject<CMixedDisc>(disc, m_sourceUri);
    } else if (audio) {
        result = vanto::newObject<CAudioDisc>(disc, m_sourceUri);
    } else if (data) {
        result = vanto::newObject<CDataDisc>(disc, m_sourceUri);
    }
    // Gives up the disc handle obtained above, also when it has neither component and result stays
    // null.
    api.release(disc);
    return result;
}

}  // namespace pelk2::utils
