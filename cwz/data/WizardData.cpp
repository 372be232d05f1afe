/*
 * Turns the wizard's run state into an XML element and back, and keeps the rules that tie the
 * player, its target medium and the target volume together. Writing walks the volume tree
 * recursively and stores names, sources and playlist entries, but no conversion states; reading
 * builds new nodes from them. The target medium is held as an index into the player's media, so
 * setPlayer has to come before setDrive. A stage number decides whether a stored volume survives
 * the next choice of a drive.
 */
#include "cwz/data/WizardData.h"

#include <wx/xml/xml.h>

#include <algorithm>

#include "graphics/ResourceStore.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace cwz::data {

namespace {

wxString wx(const vanto::String& text) {
    return wxutil::toWxString(text);
}
// The std::string copies the bytes while the temporary buffer of utf8_str() still exists.
vanto::String fromWx(const wxString& text) {
    return vanto::String::fromUTF8Bytes(std::string(text.utf8_str()));
}

// A missing attribute and one that is not a whole number both give the fallback. It is assigned
// again after a failed ToLong, so the result does not depend on what that call left in value.
long readLong(const wxXmlNode* node, const char* name, long fallback) {
    long value = fallback;
    wxString text;
    if (node->GetAttribute(name, &text) && !text.ToLong(&value)) {
        value = fallback;
    }
    return value;
}

// Looks at direct children only and returns the first element that matches. Case is ignored here,
// whereas readTree and readPlayer compare names exactly. Gives null when there is none, which
// callers must check.
wxXmlNode* childNamed(const wxXmlNode* node, const char* name) {
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName().IsSameAs(name, false)) {
            return child;
        }
    }
    return nullptr;
}

// The parent owns the new element once it is added; callers only fill it and must not delete it.
// Elements are appended, so the XML keeps the order of the calls.
wxXmlNode* addElement(wxXmlNode* parent, const char* name) {
    auto* const child = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    parent->AddChild(child);
    return child;
}

// Only the plain name of a node is stored. The number prefix and a converted file are not written,
// so a tree that is read back starts without them.
void writeTree(wxXmlNode* element, const CVolumeDirectory& folder) {
    for (const vanto::P<CVolumeNode>& child : folder.getChildren()) {
        if (child->isFolder()) {
            wxXmlNode* const node = addElement(element, "folder");
            node->AddAttribute("name", wx(child->getName()));
            writeTree(node, static_cast<const CVolumeDirectory&>(*child));
        } else if (child->isPlaylist()) {
            const auto& playlist = static_cast<const CVolumePlaylistFile&>(*child);
            wxXmlNode* const node = addElement(element, "playlist");
            node->AddAttribute("name", wx(child->getName()));
            // Widens the 16-bit type to the unsigned that %u expects.
            node->AddAttribute("type", wxString::Format("%u", unsigned{playlist.getType()}));
            for (const vanto::String& entry : playlist.getEntries()) {
                addElement(node, "entry")->AddAttribute("path", wx(entry));
            }
        } else if (const auto* const audio = dynamic_cast<const CVolumeAudioFile*>(child.get())) {
            // The cast also filters: a node that is neither folder, playlist nor audio file is
            // left out of the XML.
            wxXmlNode* const node = addElement(element, "audio");
            node->AddAttribute("name", wx(child->getName()));
            node->AddAttribute("source", wxString::FromUTF8(audio->getSourceFile().string()));
        }
    }
}

// Appends to the folder in document order and calls itself for nested folders. Elements of other
// names are skipped, and a missing "name" gives a node with an empty name.
void readTree(const wxXmlNode* element, CVolumeDirectory& folder) {
    for (wxXmlNode* node = element->GetChildren(); node != nullptr; node = node->GetNext()) {
        const vanto::String name = fromWx(node->GetAttribute("name"));
        if (node->GetName() == "folder") {
            const auto child = vanto::newObject<CVolumeDirectory>(name);
            readTree(node, *child);
            folder.addChild(child);
        } else if (node->GetName() == "playlist") {
            // A missing or unreadable type falls back to 1.
            const auto child = vanto::newObject<CVolumePlaylistFile>(
                name, static_cast<std::uint16_t>(readLong(node, "type", 1)));
            for (wxXmlNode* entry = node->GetChildren(); entry != nullptr;
                 entry = entry->GetNext()) {
                child->addEntry(fromWx(entry->GetAttribute("path")));
            }
            folder.addChild(child);
        } else if (node->GetName() == "audio") {
            folder.addChild(vanto::newObject<CVolumeAudioFile>(
                name, std::filesystem::path(node->GetAttribute("source").utf8_string())));
        }
    }
}

// The order of the "medium" elements matters, because the stored "driveid" is a position in this
// list.
void writePlayer(wxXmlNode* element, const IPlayerDatabaseEntry& player) {
    element->AddAttribute("manufacturer", wx(player.getManufacturer()));
    element->AddAttribute("product", wx(player.getProductName()));
    for (const vanto::P<IMediumDrive>& drive : player.getMediumDrives()) {
        wxXmlNode* const node = addElement(element, "medium");
        node->AddAttribute("type", wxString::Format("%u", unsigned{drive->getDriveType()}));
        node->AddAttribute("playlists", wxString::Format("%u", unsigned{drive->getPlaylistMask()}));
        wxString codecs;
        for (const std::uint16_t codec : drive->getCodecs()) {
            // The first number goes without a comma: codecs 1 and 4 become "1", then "1,4".
            codecs += wxString::Format(codecs.empty() ? "%u" : ",%u", unsigned{codec});
        }
        node->AddAttribute("codecs", codecs);
        // Only a medium that has file-system limits gets this attribute.
        if (const vanto::P<IFilesystemLimits> limits = drive->getLimits()) {
            node->AddAttribute("joliet", limits->getFilesystemSettings().joliet ? "true" : "false");
        }
    }
}

vanto::P<IPlayerDatabaseEntry> readPlayer(const wxXmlNode* element) {
    std::vector<vanto::P<IMediumDrive>> drives;
    for (wxXmlNode* node = element->GetChildren(); node != nullptr; node = node->GetNext()) {
        if (node->GetName() != "medium") {
            continue;
        }
        std::vector<std::uint16_t> codecs;
        for (const wxString& codec : wxSplit(node->GetAttribute("codecs"), ',')) {
            unsigned long value = 0;
            // Parts that are not numbers are dropped, so an empty "codecs" attribute gives a
            // medium without codecs.
            if (codec.ToULong(&value)) {
                codecs.push_back(static_cast<std::uint16_t>(value));
            }
        }
        const auto drive = vanto::newObject<CMediumDrive>(
            static_cast<std::uint8_t>(readLong(node, "type", 0)), std::move(codecs),
            static_cast<std::uint16_t>(readLong(node, "playlists", 0)));
        // The limits come from the drive just built. Its settings are copied, changed in one field
        // and set again, so the other fields keep their values; a missing "joliet" reads as false.
        if (const vanto::P<IFilesystemLimits> limits = drive->getLimits()) {
            FilesystemSettings settings = limits->getFilesystemSettings();
            settings.joliet = node->GetAttribute("joliet") == "true";
            limits->setFilesystemSettings(settings);
        }
        drives.push_back(drive);
    }
    return vanto::newObject<CPlayerDatabaseEntry>(fromWx(element->GetAttribute("manufacturer")),
                                                  fromWx(element->GetAttribute("product")),
                                                  std::move(drives));
}

// Stands for "no player chosen". The constructor, setPlayer and readXml use it so that m_player is
// never null and can be called without a check.
vanto::P<IPlayerDatabaseEntry> emptyPlayer() {
    return vanto::newObject<CPlayerDatabaseEntry>(vanto::String(), vanto::String(),
                                                  std::vector<vanto::P<IMediumDrive>>{});
}

}  // namespace

CWizardData::CWizardData(std::int32_t playerTypeFilter)
    : m_player(emptyPlayer()),
      m_flow(vanto::newObject<CWizardPageFlowControl>()),
      m_volumeLabel(vanto::lookupText(u"gobal.volume.Name", u"MY MUSIC")),
      m_playerTypeFilter(playerTypeFilter) {}

// Player, medium index, volume label and type filter are kept, so getDrive can still give a medium
// after a reset although the drive letter is gone. Stage 0 lets the next setDrive mark the state
// again.
void CWizardData::reset() {
    m_modified = false;
    m_volume = nullptr;
    m_driveLetter = vanto::String();
    m_targetId = vanto::String();
    m_flow->reset();
    m_stage = 0;
}

// Index 0 makes the first medium the target until setDrive picks another. With a player that has
// no media, getDrive still gives null, because 0 is already out of range.
void CWizardData::setPlayer(const vanto::P<IPlayerDatabaseEntry>& player) {
    m_player = player ? player : emptyPlayer();
    m_driveId = 0;
}

void CWizardData::setDrive(const vanto::P<IMediumDrive>& drive, const vanto::String& driveLetter,
                           bool markInitializedByDrive, bool /*rebuildVolume*/) {
    m_driveLetter = driveLetter;
    // Only stage 0 is raised. A state that was read from XML keeps its 3, which resetTargetVolume
    // needs to spare the stored volume.
    if (m_stage == 0 && markInitializedByDrive) {
        m_stage = 1;
    }
    m_driveId = -1;
    if (drive) {
        const auto drives = m_player->getMediumDrives();
        // Compares object identity, not content: the drive must come from the current player's own
        // list. Any other drive, or null, leaves the index at -1, and getDrive then gives null.
        const auto found = std::find_if(drives.begin(), drives.end(), [&](const auto& candidate) {
            return candidate.get() == drive.get();
        });
        if (found != drives.end()) {
            m_driveId = static_cast<std::int32_t>(found - drives.begin());
        }
    }
}

vanto::P<IMediumDrive> CWizardData::getDrive() const {
    const auto drives = m_player->getMediumDrives();
    // Covers the -1 of "no target" as well as an index from XML that does not fit the player read
    // with it.
    if (m_driveId < 0 || static_cast<std::size_t>(m_driveId) >= drives.size()) {
        return nullptr;
    }
    return drives[static_cast<std::size_t>(m_driveId)];
}

// After reading, the stage is 3: the first call lowers it to 2 and keeps the volume, the second
// drops the volume and goes to 0. From any other stage the volume goes at once.
void CWizardData::resetTargetVolume() {
    if (m_stage == 3) {
        m_stage = 2;
        return;
    }
    m_volume = nullptr;
    m_stage = 0;
}

void CWizardData::writeXml(wxXmlNode* node, graphics::IResourceOutputStore& /*attachments*/) const {
    node->AddAttribute("driveid", wxString::Format("%d", m_driveId));
    node->AddAttribute("notify", m_notify ? "true" : "false");
    if (!m_driveLetter.isEmpty()) {
        node->AddAttribute("driveletter", wx(m_driveLetter));
    }
    if (!m_volumeLabel.isEmpty()) {
        node->AddAttribute("volumelabel", wx(m_volumeLabel));
    }
    // Written for the record of the run only; readXml does not take it back but sets its own
    // stage.
    node->AddAttribute("initializedbydrivestage", wxString::Format("%d", m_stage));
    node->AddAttribute("ismodified", m_modified ? "true" : "false");
    node->AddAttribute("playertypefilter", wxString::Format("%u", unsigned(m_playerTypeFilter)));
    writePlayer(addElement(node, "player"), *m_player);
    if (m_volume) {
        writeTree(addElement(node, "volume"), *m_volume);
    }
}

// Reads over the present state. "driveid", "notify" and "ismodified" keep their current values
// when absent, while a missing label becomes empty and a missing filter 0. The page flow is not
// touched.
void CWizardData::readXml(wxXmlNode* node, graphics::IResourceInputStore& /*attachments*/) {
    m_driveId = static_cast<std::int32_t>(readLong(node, "driveid", m_driveId));
    if (node->HasAttribute("notify")) {
        m_notify = node->GetAttribute("notify") == "true";
    }
    const wxXmlNode* const player = childNamed(node, "player");
    // Assigned directly, since setPlayer would put the index just read back to 0.
    m_player = player != nullptr ? readPlayer(player) : emptyPlayer();
    m_volumeLabel = fromWx(node->GetAttribute("volumelabel"));
    if (node->HasAttribute("ismodified")) {
        m_modified = node->GetAttribute("ismodified") == "true";
    }
    wxLongLong_t filter = 0;
    if (!node->GetAttribute("playertypefilter").ToLongLong(&filter) || filter < 0) {
        filter = 0;
    }
    // Keeps the low 16 bits: 65537 is 0x10001 and becomes 1.
    m_playerTypeFilter = static_cast<std::int32_t>(filter & 0xFFFF);
    // Drives are chosen anew each time a project is opened; the stored volume stays for the
    // first one.
    m_driveLetter = vanto::String();
    m_targetId = vanto::String();
    m_stage = 3;
    // Cleared first, so that XML without a "volume" child does not leave the former tree in place.
    m_volume = nullptr;
    if (const wxXmlNode* const volume = childNamed(node, "volume")) {
        m_volume = vanto::newObject<CVolumeDirectory>();
        readTree(volume, *m_volume);
    }
}

}  // namespace cwz::data
