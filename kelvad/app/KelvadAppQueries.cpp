// What pages and modules ask the application about the task: the medium, the data tree's
// marks, the image target, folders and texts of the product, and the engine's lists.
#include <array>

#include "kelvad/app/KelvadApp.h"
#include "vorx/Drive.h"

namespace {

// Answers from whatever the task holds at that moment and gives a fixed fallback when the drive,
// medium, path manager or engine binding is absent. Sizes come from the disc in the current drive,
// while type and category come from the medium kept by SetCurrentDrive. Two pieces of state are
// also written here: the node marks, read back through GetNodeState, and the image target, read
// back through GetImageFileOfWrite.
constexpr std::int64_t kSectorBytes = 2048;
// The node state the data pages mark as "set by the user" and the one of an unmarked node.
constexpr std::int32_t kNodeUnset = 0;
constexpr std::int32_t kNodeStateOne = 1;

// The disc in the drive with its facts; none when the drive holds none.
vorx::Ref<vorx::IDiscInfo> discInfoOf(vorx::IDrive* drive) {
    // Without a drive device GetDisc is not called, and the null disc leads to an empty result.
    // The adopted reference is released when this function returns.
    const auto device = vorx::query<vorx::IDriveDevice>(drive, vorx::kIdDriveDevice);
    const auto disc = vorx::Ref<vorx::IDisc>::adopt(device ? device->GetDisc() : nullptr);
    return vorx::query<vorx::IDiscInfo>(disc.get(), vorx::kIdDiscInfo);
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    // Zero is a valid digit value, so a character that is no hex digit needs a negative answer.
    return -1;
}

// The local path of a "file:" address ("file:///a%20b" -> "/a b"), the text itself when it is
// a path, empty for an address of another scheme.
vanto::String localPathOf(const vanto::String& address) {
    const std::string text = address.toUTF8().toStdString();
    const std::string prefix = "file://";
    if (text.rfind(prefix, 0) != 0) {
        return !text.empty() && text.front() == '/' ? address : vanto::String(u"");
    }
    std::string path;
    for (std::size_t i = prefix.size(); i < text.size(); ++i) {
        // Both digits must exist and be valid, otherwise the percent sign is kept as it stands:
        // "%41" gives 4 * 16 + 1 = 65, "A", but a trailing "%4" stays "%4".
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            path += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            path += text[i];
        }
    }
    // The bytes are converted only once all are collected, because one UTF-8 character can span
    // several escapes, such as "%C3%A4".
    return vanto::String::fromUTF8Bytes(path);
}

vanto::String utf16Text(const std::u16string& text) {
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size()));
}

}  // namespace

// SetCurrentDrive keeps the medium when it is given no drive, so this can still name a type while
// GetMediumFreeSpace already returns -1.
std::int32_t CKelvadApp::GetProjectMediumDiscType() const {
    return m_currentMedium ? m_currentMedium->GetDiscType() : -1;
}

std::int32_t CKelvadApp::GetProjectMediumCategory() const {
    return m_engine.IsBound() ? GetDiscTypeCategory(GetProjectMediumDiscType()) : -1;
}

std::int32_t CKelvadApp::GetLastError() const {
    return m_engine.IsBound() ? m_engine.Entries().GetLastError() : 0;
}

// Returns -1 without a drive but 0 for a drive without disc information, so callers can tell the
// two apart. The 64-bit factor keeps large results whole: 2,298,496 blocks give 4,707,319,808
// bytes.
std::int64_t CKelvadApp::GetMediumFreeSpace() const {
    if (!m_currentDrive) {
        return -1;
    }
    const vorx::Ref<vorx::IDiscInfo> info = discInfoOf(m_currentDrive.get());
    return info ? info->GetFreeCapacity() * kSectorBytes : 0;
}

std::int64_t CKelvadApp::GetMediumUsedSpace() const {
    if (!m_currentDrive) {
        return 0;
    }
    const vorx::Ref<vorx::IDiscInfo> info = discInfoOf(m_currentDrive.get());
    return info ? info->GetBlockCount() * kSectorBytes : 0;
}

// Walks from the node up through its parents and replaces states 0 and 1 by the two given values.
// With values 2 and 3, an unmarked node gets 2 and a parent in state 1 gets 3. The starting node
// may hold another state: it is left alone and the walk still goes on to its parents.
void CKelvadApp::SetNodeState(vorx::INode* node, std::int32_t unsetValue,
                              std::int32_t stateOneValue) {
    vorx::Ref<vorx::INode> current = vorx::Ref<vorx::INode>::share(node);
    bool first = true;
    while (current) {
        const std::int32_t state = GetNodeState(current.get());
        if (state == kNodeStateOne || state == kNodeUnset) {
            const std::int32_t value = state == kNodeStateOne ? stateOneValue : unsetValue;
            // The entry holds a reference beside the value, so the node stays alive and its
            // address, the key, cannot pass to another node.
            m_nodeStates[current.get()] = {current, value};
        } else if (!first) {
            // A folder that holds a state of its own ends the walk unchanged.
            break;
        }
        first = false;
        vorx::Ref<vorx::INode> parent = vorx::Ref<vorx::INode>::adopt(current->GetParent());
        // A node that names itself as its parent ends the walk, which could otherwise loop
        // forever.
        if (parent.get() == current.get()) {
            break;
        }
        current = std::move(parent);
    }
}

std::int32_t CKelvadApp::GetNodeState(vorx::INode* node) const {
    const auto found = m_nodeStates.find(node);
    return found == m_nodeStates.end() ? kNodeUnset : found->second.second;
}

bool CKelvadApp::IsVideoProjectType(std::int32_t type) {
    return type == 6 || type == 7 || type == 26 || type == 27;
}

// Clearing the part path makes GetImageFileOfWrite return the new local path instead of a part of
// the previous target. For an address of another scheme the local path is empty.
void CKelvadApp::SetImageTarget(const vanto::String& address, const vanto::String& secondText) {
    m_imageTarget.address = address;
    m_imageTarget.localPath = localPathOf(address);
    m_imageTarget.secondText = secondText;
    m_imageTarget.partPath = vanto::String(u"");
}

vanto::String CKelvadApp::GetImageFileOfWrite() const {
    return m_imageTarget.partPath.isEmpty() ? m_imageTarget.localPath : m_imageTarget.partPath;
}

// GetFallbackSkinFolder relies on the empty text to recognise a folder that is not available.
vanto::String CKelvadApp::GetFolder(unsigned number, unsigned subNumber) const {
    return m_pathManager ? utf16Text(m_pathManager->GetFolder(number, subNumber))
                         : vanto::String(u"");
}

vanto::String CKelvadApp::GetTempFolder() const {
    return m_pathManager ? utf16Text(m_pathManager->GetTempFolder()) : vanto::String(u"");
}

vanto::String CKelvadApp::GetVersionText() const {
    const std::string& version = GetVersion();
    return vanto::String::fromUTF8Bytes(version.empty() ? std::string(kDefaultVersion) : version);
}

vanto::String CKelvadApp::GetLongVersionText() const {
    // The start fixes the long version; before it the built one counts.
    const std::string& version = GetDisplayVersion();
    return vanto::String::fromUTF8Bytes(version.empty() ? std::string(kDisplayVersion) : version);
}

vanto::String CKelvadApp::GetProductCodeText() const {
    const std::string& code = GetProductCode();
    return vanto::String::fromUTF8Bytes(code.empty() ? GetProductName() : code);
}

// Entries is touched only while the engine is bound; otherwise the caller gets an empty reference
// and must check it.
vorx::Ref<vorx::IEnum> CKelvadApp::EnumAudioDecodingFormats() const {
    return vorx::Ref<vorx::IEnum>::adopt(
        m_engine.IsBound() ? m_engine.Entries().Audio_EnumSupportedAudioDecodingFileFormats()
                           : nullptr);
}

vorx::Ref<vorx::IEnum> CKelvadApp::EnumVideoCdFormats() const {
    return vorx::Ref<vorx::IEnum>::adopt(
        m_engine.IsBound() ? m_engine.Entries().Video_EnumSupportedVideoCDFileFormats() : nullptr);
}

vorx::Ref<vorx::ISoundStream> CKelvadApp::CreateConstFormatSoundStream(
    vorx::IInterface* url, const vorx::SoundFormatRecord* format) const {
    return vorx::Ref<vorx::ISoundStream>::adopt(
        m_engine.IsBound()
            ? m_engine.Entries().Audio_CreateConstFormatSoundStream(url, format, 0, 0)
            : nullptr);
}
