/*
 * Collects what a write or an erase will need. Setters that can refuse a value check it before
 * storing anything, so a refused call leaves the earlier setting in place. The stored settings are
 * guarded by m_lock, and settings() hands write() a copy of them. Calls that concern the disc's
 * contents go to the data tree behind requireData(), which turns erase projects away;
 * virtualDisc() shares that same tree. A destination disc must be set before writeSpeeds() has a
 * list to give.
 */
#include "pelk2/Project.h"

#include "pelk2/LastError.h"
#include "vorx/DiscTypes.h"
#include "vorx/WriteSpeedDescriptor.h"
#include "vorx/engine/ProjectSource.h"

namespace pelk2 {
namespace {

// The one speed unit: multiples of the medium's 1x rate.
constexpr int kUnitX = 1;

bool checkUnit(int unit) {
    if (unit != kUnitX) {
        setError(PELK_ERROR_INVALID_PARAM, u"Speeds are given in unit 1 (multiples of 1x).");
        return false;
    }
    return true;
}

}  // namespace

// m_tree is built from m_host, not from the moved-out parameter, which relies on m_host being
// declared first in the class. An erase project keeps a null m_tree, and that null is what
// requireData() tests.
CProject::CProject(std::shared_ptr<CEngineHost> host, Kind kind)
    : m_host(std::move(host)),
      m_kind(kind),
      m_tree(kind == Kind::data ? std::make_shared<CDataTree>(m_host->manager()) : nullptr) {}

bool CProject::requireData() {
    if (!m_tree) {
        setError(PELK_ERROR_NOT_SUPPORTED, u"An erase project has no data.");
        return false;
    }
    return true;
}

bool CProject::setType(int type) {
    // The && keeps an erase project from reaching the null tree; the tree's own code is reduced to
    // true or false.
    return requireData() && m_tree->setType(type) == PELK_ERROR_NONE;
}

bool CProject::setFinalizePolicy(int policy) {
    if (policy != 0 && policy != 1) {
        setError(PELK_ERROR_INVALID_PARAM, u"The finalize policy is 0 or 1.");
        return false;
    }
    std::lock_guard guard(m_lock);
    m_settings.finalize = policy;
    return true;
}

bool CProject::setWriteMode(int mode) {
    if (mode != 0 && mode != 1) {
        setError(PELK_ERROR_INVALID_PARAM,
                 u"The write mode is 0 (disc at once) or 1 (track at once).");
        return false;
    }
    std::lock_guard guard(m_lock);
    m_settings.writeMode = mode;
    return true;
}

bool CProject::setDestDisc(CRealDisc& disc) {
    const int32_t type = disc.discType();
    if (m_kind == Kind::erase) {
        if (!vorx::isDiscTypeEraseable(type)) {
            setError(PELK_ERROR_DISC_NOT_ERASABLE, u"The disc is not erasable.");
            return false;
        }
    } else {
        const auto status = vorx::Ref<vorx::IDiscStatus>::adopt(disc.disc()->GetStatus());
        const auto info = vorx::query<vorx::IDiscInfo>(disc.disc(), vorx::kIdDiscInfo);
        // A disc whose status is missing or not writable still passes when it uses its whole
        // capacity and its type is writeable.
        const bool overwritable =
            info && info->UsesWholeCapacity() && vorx::isDiscTypeWriteable(type);
        if (!(status && status->IsWritable()) && !overwritable) {
            setError(PELK_ERROR_DISC_NOT_WRITABLE, u"The disc cannot be written to.");
            return false;
        }
    }
    // The disc is questioned before the lock is taken; the settings then change together, so a
    // copy never pairs one disc with another's type.
    std::lock_guard guard(m_lock);
    m_settings.drive = vorx::Ref<vorx::IDrive>::share(disc.drive());
    m_settings.disc = vorx::Ref<vorx::IDisc>::share(disc.disc());
    m_settings.discType = type;
    m_destCapacityBytes = disc.capacityBytes();
    return true;
}

bool CProject::setWriteSpeed(double speed, int unit) {
    if (!checkUnit(unit)) {
        return false;
    }
    std::lock_guard guard(m_lock);
    // A negative speed or NaN fails the comparison and is stored as 0.
    m_settings.speed = speed > 0 ? speed : 0;
    return true;
}

void CProject::setOpenTray(bool openTray) {
    std::lock_guard guard(m_lock);
    m_settings.openTray = openTray;
}

const double* CProject::writeSpeeds(int unit) {
    if (!checkUnit(unit)) {
        return nullptr;
    }
    std::lock_guard guard(m_lock);
    if (!m_settings.disc) {
        setError(PELK_ERROR_NO_DEST_DISC, u"No destination disc has been set.");
        return nullptr;
    }
    // Refilling the vector ends the life of the list given by the previous call.
    m_speeds.clear();
    const auto info = vorx::query<vorx::IDiscInfo>(m_settings.disc.get(), vorx::kIdDiscInfo);
    if (const auto speeds =
            vorx::Ref<vorx::IEnum>::adopt(info ? info->GetWriteSpeeds() : nullptr)) {
        speeds->Reset();
        while (speeds->HasMore()) {
            const auto speed = vorx::Ref<vorx::IWriteSpeedDescriptor>::adopt(
                static_cast<vorx::IWriteSpeedDescriptor*>(
                    speeds->Next(vorx::kIdWriteSpeedDescriptor)));
            if (speed && speed->GetSpeedKBs() > 0) {
                m_speeds.push_back(
                    vorx::kbsSpeedToXSpeed(speed->GetSpeedKBs(), m_settings.discType));
            }
        }
    }
    // The closing 0.0 marks the end for the caller, so descriptors of 0 KB/s or less are skipped
    // above. A disc that offers no speeds gives a list of just 0.0.
    m_speeds.push_back(0.0);
    return m_speeds.data();
}

bool CProject::setUdfVersion(int version) {
    return requireData() && m_tree->setUdfVersion(version) == PELK_ERROR_NONE;
}

bool CProject::prepareVideoTs(const std::u16string& folder) {
    return requireData() && m_tree->prepareVideoTs(folder) == PELK_ERROR_NONE;
}

void CProject::setProgressCallback(PELK_ProgressCallback callback, void* userValue) {
    std::lock_guard guard(m_lock);
    m_settings.callback = callback;
    m_settings.userValue = userValue;
}

std::unique_ptr<CVirtualDisc> CProject::virtualDisc() {
    if (!requireData()) {
        return nullptr;
    }
    std::lock_guard guard(m_lock);
    // Before a destination disc is set, the facts are type -1 and 0 bytes.
    return std::make_unique<CVirtualDisc>(
        m_tree, DestinationFacts{m_settings.discType, m_destCapacityBytes});
}

CProject::Settings CProject::settings() {
    std::lock_guard guard(m_lock);
    return m_settings;
}

}  // namespace pelk2
