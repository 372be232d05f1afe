/*
 * Connects the insert-disc evaluation of the base class with the page that shows it. Events arrive
 * through the overridden methods and go on to the listener, while the page's questions about
 * medium and capacity are answered from m_drive and m_medium under m_lock. The page picks a drive
 * with selectDrive, calls Start, and reads the results when onDriveStateChanged tells it to.
 * Because that call is made with m_lock held and the page queries back from it, m_lock has to be
 * one that the same thread can take again.
 */
#include "kelvad/carwizard/InsertDiscBridge.h"

#include "kelvad/app/KelvadApp.h"
#include "vorx/WriteSpeedDescriptor.h"
#include "wxutil/WxText.h"

namespace {

constexpr std::int64_t kBlockBytes = 2048;

wxString engineText(vorx::IString* text) {
    return text != nullptr && text->GetWideText() != nullptr
               ? wxutil::toWxString(std::u16string(text->GetWideText()))
               : wxString();
}

// The text is looked up before the value goes in, so a translation can put the placeholder where
// its grammar needs it.
wxString withValue(const char16_t* key, const char16_t* english, const char* placeholder,
                   const wxString& value) {
    wxString line = wxutil::lookupWxText(key, english);
    line.Replace(placeholder, value);
    return line;
}

}  // namespace

// The size-class function keeps a reference to app, which therefore has to outlive the bridge.
CCarwizardInsertDiscBridge::CCarwizardInsertDiscBridge(CKelvadApp& app,
                                                       ICarwizardInsertDiscBridgeListener* listener)
    : CInsertDisc(app, kInsertWriteProject),
      m_sizeClass([&app](std::int32_t type, std::int64_t bytes) {
          return app.GetEngine().GetDiscSizeClass(type, bytes);
      }),
      m_listener(listener) {}

CCarwizardInsertDiscBridge::CCarwizardInsertDiscBridge(std::shared_ptr<IInsertDiscHost> host,
                                                       SizeClass sizeClass,
                                                       ICarwizardInsertDiscBridgeListener* listener,
                                                       bool watch)
    : CInsertDisc(std::move(host), kInsertWriteProject, watch),
      m_sizeClass(std::move(sizeClass)),
      m_listener(listener) {}

CCarwizardInsertDiscBridge::~CCarwizardInsertDiscBridge() {
    // Dropped before Stop, so that events raised while stopping no longer reach the page.
    m_listener = nullptr;
    Stop();
}

void CCarwizardInsertDiscBridge::SetInstructionText(const vanto::String& text) {
    m_statusText = wxutil::toWxString(text);
    if (m_listener != nullptr) {
        m_listener->setStatusText(m_statusText);
    }
}

void CCarwizardInsertDiscBridge::ShowAnimation(bool show) {
    if (m_listener == nullptr) {
        return;
    }
    if (show) {
        m_listener->showStateAnimation();
    } else {
        m_listener->stopAnimation();
    }
}

void CCarwizardInsertDiscBridge::StartAnimation() {
    if (m_listener != nullptr) {
        m_listener->showStateAnimation();
    }
}

void CCarwizardInsertDiscBridge::StopAnimation() {
    if (m_listener != nullptr) {
        m_listener->stopAnimation();
    }
}

// The listener comes last because the page reads state and status text back in its handler and
// would otherwise show those of the previous evaluation.
void CCarwizardInsertDiscBridge::OnStateChanged(bool full) {
    const std::lock_guard lock(m_lock);
    CInsertDisc::OnStateChanged(full);
    BuildInsertText();
    if (m_listener != nullptr) {
        m_listener->onDriveStateChanged(full);
    }
}

void CCarwizardInsertDiscBridge::SelectDrive() {
    // The page chose the drive (selectDrive) before the watching starts.
}

// Leaves the bridge stopped: the caller has to call Start to watch the new drive. Medium, disc
// type and drive index are cleared so that queries don't answer for the disc of the previous
// drive; until the next evaluation discType gives -1 and discCapacity 0. A null drive ends in the
// rejected state, a real one in busy.
void CCarwizardInsertDiscBridge::selectDrive(const vorx::Ref<vorx::IDrive>& drive) {
    Stop();
    const std::lock_guard lock(m_lock);
    m_drive = drive;
    m_medium = nullptr;
    m_discType = -1;
    m_driveIndex = -1;
    SetState(drive ? kStateBusy : kStateRejected);
}

// A state other than kStateAccepted, kStateAcceptedOtherType included, gives false without a
// question; only an accepted disc reaches the overwrite confirmation.
bool CCarwizardInsertDiscBridge::isMediumReady(bool quiet) {
    if (GetState() != kStateAccepted) {
        return false;
    }
    return ConfirmOverwrite(quiet);
}

wxString CCarwizardInsertDiscBridge::statusText() {
    const std::lock_guard lock(m_lock);
    return m_statusText;
}

// Takes no lock itself; the callers in this class hold m_lock, which guards m_medium.
vorx::Ref<vorx::IDisc> CCarwizardInsertDiscBridge::currentDisc() {
    return m_medium ? vorx::query<vorx::IDisc>(m_medium.get(), vorx::kIdDisc)
                    : vorx::Ref<vorx::IDisc>();
}

std::int32_t CCarwizardInsertDiscBridge::discType() {
    const std::lock_guard lock(m_lock);
    return m_medium ? m_medium->GetDiscType() : -1;
}

// Returns -1 without a medium or a size-class function. When the medium offers no disc info, the
// class is asked for with a capacity of 0.
std::int32_t CCarwizardInsertDiscBridge::discSizeClass() {
    const std::lock_guard lock(m_lock);
    if (!m_medium) {
        return -1;
    }
    const auto info = vorx::query<vorx::IDiscInfo>(m_medium.get(), vorx::kIdDiscInfo);
    const std::int64_t capacity = info ? info->GetCapacity() * kBlockBytes : 0;
    return m_sizeClass ? m_sizeClass(m_medium->GetDiscType(), capacity) : -1;
}

bool CCarwizardInsertDiscBridge::isRewritable() {
    const std::lock_guard lock(m_lock);
    return m_medium && IsRewritableType(m_medium->GetDiscType());
}

bool CCarwizardInsertDiscBridge::isMDisc() {
    const std::lock_guard lock(m_lock);
    const vorx::Ref<vorx::IDisc> disc = currentDisc();
    return disc && disc->IsMDisc();
}

// Bytes available for the project, or 0 when there is no disc info. When the whole capacity
// counts, it is either the host's maximum for the disc type or the disc's own block count;
// otherwise just the free blocks count. With 1,000 free blocks the result is 1,000 * 2048 =
// 2,048,000.
std::int64_t CCarwizardInsertDiscBridge::discCapacity() {
    const std::lock_guard lock(m_lock);
    const auto info = m_medium ? vorx::query<vorx::IDiscInfo>(m_medium.get(), vorx::kIdDiscInfo)
                               : vorx::Ref<vorx::IDiscInfo>();
    if (!info) {
        return 0;
    }
    if (info->UsesWholeCapacity()) {
        if (info->UsesTypeCapacity()) {
            return GetHost().GetMaximumDiscCapacity(m_medium->GetDiscType(), -1);
        }
        return info->GetCapacity() * kBlockBytes;
    }
    return info->GetFreeCapacity() * kBlockBytes;
}

std::array<wxString, 4> CCarwizardInsertDiscBridge::mediumInfoLines() {
    const std::lock_guard lock(m_lock);
    std::array<wxString, 4> lines;
    if (!m_drive) {
        return lines;
    }
    const vorx::Ref<vorx::IDisc> disc = currentDisc();
    if (disc) {
        const auto identity =
            vorx::Ref<vorx::IDiscIdentity>::adopt(static_cast<vorx::IDiscIdentity*>(
                disc->GetInfoObject(vorx::kInfoIdentity, vorx::kIdDiscIdentity)));
        if (identity) {
            const wxString id =
                engineText(vorx::Ref<vorx::IString>::adopt(identity->GetManufacturerId()).get());
            const wxString name =
                engineText(vorx::Ref<vorx::IString>::adopt(identity->GetManufacturerName()).get());
            const wxString media =
                engineText(vorx::Ref<vorx::IString>::adopt(identity->GetMediaId()).get());
            if (!id.empty()) {
                lines[0] = withValue(u"CMediumInfo.ManufacturerId", u"Manufacturer id: %MID%",
                                     "%MID%", id);
            }
            if (!name.empty()) {
                lines[1] = withValue(u"CMediumInfo.ManufacturerName", u"Manufacturer name: %MNAME%",
                                     "%MNAME%", name);
            }
            if (!media.empty()) {
                lines[2] =
                    withValue(u"CMediumInfo.MediaId", u"Media id: %MEDIAID%", "%MEDIAID%", media);
            }
        }
    }
    // A failed evaluation and a disc that cannot be written show no speeds.
    const auto info = m_medium ? vorx::query<vorx::IDiscInfo>(m_medium.get(), vorx::kIdDiscInfo)
                               : vorx::Ref<vorx::IDiscInfo>();
    const auto writable = disc ? vorx::Ref<vorx::IDiscStatus>::adopt(disc->GetStatus())
                               : vorx::Ref<vorx::IDiscStatus>();
    if (info && GetState() != kStateFailed && GetReason() != kReasonNotWritable && writable &&
        writable->IsWritable()) {
        wxString low;
        wxString high;
        const auto speeds = vorx::Ref<vorx::IEnum>::adopt(info->GetWriteSpeeds());
        if (speeds) {
            speeds->Reset();
            while (speeds->HasMore()) {
                const auto speed = vorx::Ref<vorx::IWriteSpeedDescriptor>::adopt(
                    static_cast<vorx::IWriteSpeedDescriptor*>(
                        speeds->Next(vorx::kIdWriteSpeedDescriptor)));
                if (!speed) {
                    continue;
                }
                // The first speed goes to low and each later one overwrites high, so 4, 8 and 16
                // give 4.0x and 16.0x. The order of the enumeration decides, no values are
                // compared.
                const wxString text = wxString::Format("%.1fx", speed->GetSpeedX());
                (low.empty() ? low : high) = text;
            }
        }
        // One speed leaves high empty and takes the single-speed text; with no speed the line
        // stays empty.
        if (!low.empty() && high.empty()) {
            lines[3] = withValue(u"CMediumInfo.SingleWriteSpeed", u"Write speed: %WRITESPEEDS%",
                                 "%WRITESPEEDS%", low);
        } else if (!low.empty()) {
            lines[3] = wxutil::lookupWxText(u"CMediumInfo.TwoWriteSpeeds",
                                            u"Write speeds: %LOWWRITESPEED%...%HIGHWRITESPEED%");
            lines[3].Replace("%LOWWRITESPEED%", low);
            lines[3].Replace("%HIGHWRITESPEED%", high);
        }
    }
    return lines;
}
