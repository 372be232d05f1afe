/*
 * Queries an optical drive for its features, identity and mode pages, and writes mode pages back
 * to it. Commands put their answers in the writer's one transfer buffer, and the functions copy
 * what they need out of it before the next command. Feature answers, the capabilities page and the
 * accepted write types are kept in the driver context, so the order of first calls decides what
 * later calls find there. Page functions build on each other: a mode sense fetches the data, a
 * page search cuts out one page, and a mode select sends an edited page back.
 */
#include "legacy/writer/MmcFeatures.h"

#include <algorithm>
#include <cstring>

#include "legacy/scsi/ScsiBaseDevice.h"
#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/MmcCommand.h"

namespace {

constexpr uint8_t kInquiry = 0x12;
constexpr uint8_t kGetConfiguration = 0x46;
constexpr uint8_t kModeSelect10 = 0x55;
constexpr uint8_t kModeSense10 = 0x5A;
constexpr uint8_t kInquiryLength = 44;
// The MODE SENSE(10) header. Bytes 0-1 hold the data length, byte 2 the medium type and bytes 6-7
// the length of the block descriptors that stand before the first page.
constexpr size_t kModeHeader = 8;
// The largest mode data one request asks for.
constexpr uint32_t kLargeModeData = 7168;
constexpr uint8_t kCapabilitiesPage = 0x2A;
constexpr uint8_t kWriteParametersPage = 0x05;
constexpr uint8_t kTimeoutPage = 0x1D;
constexpr int32_t kWriteParametersRefused = -50;

// The next command that reads data overwrites this buffer, so an answer has to be parsed or copied
// before another command is sent.
uint8_t* transfer(const DriverContext& ctx) {
    return ctx.writer->transferBuffer();
}

uint32_t be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

void putBe32(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

// The allocation length has 16 bits in the command block, high byte first. The same length is
// passed on as the size of the data transfer.
bool sendGetConfiguration(DriverContext& ctx, int requestType, uint16_t start, uint32_t length,
                          int timeoutSeconds) {
    const uint8_t cdb[10] = {kGetConfiguration,
                             static_cast<uint8_t>(requestType & 0x03),
                             static_cast<uint8_t>(start >> 8),
                             static_cast<uint8_t>(start),
                             0,
                             0,
                             0,
                             static_cast<uint8_t>(length >> 8),
                             static_cast<uint8_t>(length),
                             0};
    return executeCommand(ctx, 10, cdb, length, mmcDataIn, timeoutSeconds);
}

// A one-feature answer from a descriptor of a longer one.
std::vector<uint8_t> featureAnswer(const uint8_t* header, const uint8_t* descriptor,
                                   size_t descriptorLength) {
    std::vector<uint8_t> out(8 + descriptorLength, 0);
    // The data length field does not count its own four bytes. A 12-byte descriptor gives a
    // 20-byte answer whose field reads 16.
    putBe32(out.data(), static_cast<uint32_t>(descriptorLength + 4));
    // Bytes 6-7 of the header name the current profile, which is carried over from the long
    // answer.
    out[6] = header[6];
    out[7] = header[7];
    std::memcpy(out.data() + 8, descriptor, descriptorLength);
    return out;
}

// Fills the cache from one request for all features. A code that the drive did not list stays
// unknown, and getFeature then asks for it by itself.
void loadFeatures(DriverContext& ctx) {
    // Set before the request, so a failed load is not repeated by the next getFeature call.
    ctx.featuresLoaded = true;
    std::vector<uint8_t> all;
    if (getConfiguration(ctx, 0, 0, all, 8, false, 15)) {
        reportDriverText(ctx.sink, hexDump(all.data(), all.size(), 8));
        size_t offset = 8;
        // Each descriptor is four bytes plus the additional length in its byte 3. With 8 there,
        // the next descriptor starts 12 bytes further on.
        while (offset + 4 <= all.size()) {
            const size_t length = 4u + all[offset + 3];
            const uint16_t code = static_cast<uint16_t>(all[offset] << 8 | all[offset + 1]);
            // A descriptor cut off by the end of the answer is dropped, and the walk ends.
            if (offset + length > all.size()) {
                break;
            }
            // Codes past the cache are skipped, and the first descriptor of a code wins, because
            // its state is no longer unknown when a second one turns up.
            if (code < DriverContext::kCachedFeatures &&
                ctx.featureState[code] == DriverContext::featureUnknown) {
                ctx.features[code] = featureAnswer(all.data(), all.data() + offset, length);
                ctx.featureState[code] = DriverContext::featureCached;
            }
            offset += length;
        }
        return;
    }
    std::vector<uint8_t> core;
    // When the full list fails, the header of feature 0001h alone tells whether the command works
    // at all. If that fails too, all cacheable features count as absent and are not asked for
    // again. If it succeeds, they stay unknown and are asked for one by one.
    if (!getConfiguration(ctx, 2, 0x0001, core, 8, true, 10)) {
        ctx.featureState.fill(DriverContext::featureAbsent);
    }
}

}  // namespace

// Sends the command twice: first for the 8-byte header, to learn how long the answer is, then for
// the length wanted. On failure out stays empty, which getFeature relies on to signal a missing
// feature.
bool getConfiguration(DriverContext& ctx, int requestType, uint16_t startFeature,
                      std::vector<uint8_t>& out, uint32_t minLength, bool takeMinLength,
                      int timeoutSeconds) {
    out.clear();
    if (!sendGetConfiguration(ctx, requestType, startFeature, 8, timeoutSeconds)) {
        postScsiErrorReport(ctx);
        return false;
    }
    // Only the low 16 bits of the data length count: no answer is longer.
    const uint32_t total = (be32(transfer(ctx)) & 0xFFFF) + 4;
    // The command succeeded but the answer is too short, so the header is dumped as text and the
    // SCSI error report is left to the refused commands.
    if (total < minLength) {
        reportDriverText(ctx.sink, hexDump(transfer(ctx), 8, 8));
        return false;
    }
    // A length above the transfer buffer is cut to its size, so out can be shorter than the
    // drive's full answer.
    const uint32_t length =
        std::min<uint32_t>(takeMinLength ? minLength : total, ScsiBaseDevice::kTransferBufferSize);
    if (!sendGetConfiguration(ctx, requestType, startFeature, length, timeoutSeconds)) {
        postScsiErrorReport(ctx);
        return false;
    }
    out.assign(transfer(ctx), transfer(ctx) + length);
    // Rewrites the length field for the bytes kept: with 8 bytes taken of a longer answer it reads
    // 4.
    if (length >= 4) {
        putBe32(out.data(), length - 4);
    }
    return true;
}

std::vector<uint8_t> getFeature(DriverContext& ctx, uint32_t featureCode, uint32_t minLength) {
    std::vector<uint8_t> out;
    // Codes beyond the cache go to the drive on each call and are not stored.
    if (featureCode >= DriverContext::kCachedFeatures) {
        getConfiguration(ctx, 2, static_cast<uint16_t>(featureCode), out, minLength, false, 0);
        return out;
    }
    if (!ctx.featuresLoaded) {
        loadFeatures(ctx);
    }
    switch (ctx.featureState[featureCode]) {
        // The cached answer is tested against this caller's minLength. One that is too short gives
        // an empty result but stays cached for callers that need less.
        case DriverContext::featureCached: {
            const std::vector<uint8_t>& cached = ctx.features[featureCode];
            return cached.size() < minLength ? out : cached;
        }
        case DriverContext::featureAbsent:
            return out;
        default:
            break;
    }
    // Reached for a code whose state is still unknown. Either outcome is remembered: a good answer
    // is cached, while a refusal, or an answer shorter than this minLength, marks the code absent
    // for later calls.
    if (!getConfiguration(ctx, 2, static_cast<uint16_t>(featureCode), out, minLength, false, 1)) {
        ctx.featureState[featureCode] = DriverContext::featureAbsent;
        return out;
    }
    reportDriverText(ctx.sink, hexDump(out.data(), out.size(), 8));
    ctx.features[featureCode] = out;
    ctx.featureState[featureCode] = DriverContext::featureCached;
    return out;
}

bool hasProfile(DriverContext& ctx, uint16_t profile) {
    const std::vector<uint8_t> list = getFeature(ctx, 0x0000, 16);
    if (list.empty()) {
        postScsiErrorReport(ctx);
        return false;
    }
    // The profile list is feature 0000h: an 8-byte header, a 4-byte descriptor head whose last
    // byte is list[11], then four bytes per profile. With list[11] at 8 there are two profiles, at
    // offsets 12 and 16. The loop also stops at the end of the bytes received.
    const size_t count = list[11] / 4;
    for (size_t i = 0; i < count && 12 + i * 4 + 1 < list.size(); ++i) {
        const size_t at = 12 + i * 4;
        if ((list[at] << 8 | list[at + 1]) == profile) {
            return true;
        }
    }
    return false;
}

bool inquiry(DriverContext& ctx, std::vector<uint8_t>& out) {
    const uint8_t cdb[6] = {kInquiry, 0, 0, 0, kInquiryLength, 0};
    if (!executeCommand(ctx, 6, cdb, kInquiryLength, mmcDataIn)) {
        postScsiErrorReport(ctx);
        return false;
    }
    out.assign(transfer(ctx), transfer(ctx) + kInquiryLength);
    return true;
}

namespace {

// With dbd set, the drive is asked to leave out the block descriptors. A negative subpage is sent
// as 0.
bool sendModeSense(DriverContext& ctx, uint8_t pageByte, int subpage, bool dbd, uint32_t length) {
    const uint8_t cdb[10] = {kModeSense10,
                             static_cast<uint8_t>(dbd ? 0x08 : 0x00),
                             pageByte,
                             static_cast<uint8_t>(subpage < 0 ? 0 : subpage),
                             0,
                             0,
                             0,
                             static_cast<uint8_t>(length >> 8),
                             static_cast<uint8_t>(length),
                             0};
    return executeCommand(ctx, 10, cdb, length, mmcDataIn);
}

// The field leaves out its own two bytes, so callers add 2 to get the full size.
uint32_t modeDataLength(const uint8_t* data) {
    return static_cast<uint32_t>(data[0] << 8 | data[1]);
}

}  // namespace

// Asks for the header first to learn the size, then for the data itself. Whichever dbd setting the
// header request ended with is used again for the second request, so a drive that refuses block
// descriptors is not asked for them twice.
bool modeSense10(DriverContext& ctx, uint8_t pageByte, int maxPageLength, int subpage,
                 std::vector<uint8_t>& out) {
    out.clear();
    bool dbd = false;
    if (!sendModeSense(ctx, pageByte, subpage, dbd, kModeHeader)) {
        dbd = true;
        if (!sendModeSense(ctx, pageByte, subpage, dbd, kModeHeader)) {
            reportDriverText(ctx.sink, hexDump(transfer(ctx), kModeHeader, 8));
            postScsiErrorReport(ctx);
            // Sense key 6 is UNIT ATTENTION, which signals a changed condition such as a new
            // medium and not a refusal of this page, so the second request is still tried.
            if (lastSenseKey(ctx) != 6) {
                return false;
            }
        }
    }
    uint32_t length = modeDataLength(transfer(ctx)) + 2;
    // The limit covers everything after the header. A limit of 22 allows 30 bytes in all, and
    // block descriptors, if sent, use up part of the 22.
    if (maxPageLength != -1 && static_cast<uint32_t>(maxPageLength) + kModeHeader < length) {
        length = static_cast<uint32_t>(maxPageLength) + kModeHeader;
    }
    if (!sendModeSense(ctx, pageByte, subpage, dbd, length)) {
        reportDriverText(ctx.sink, hexDump(transfer(ctx), length, 8));
        postScsiErrorReport(ctx);
        return false;
    }
    out.assign(transfer(ctx), transfer(ctx) + length);
    return true;
}

// Unlike modeSense10, this asks for all the data in one request with a generous length, without
// reading the header first.
bool modeSense10Large(DriverContext& ctx, uint8_t pageByte, int maxLength, int subpage,
                      std::vector<uint8_t>& out) {
    out.clear();
    // A maxLength of 100 asks for 108 bytes; -1, or 7160 and more, asks for the full 7168.
    const uint32_t allocation =
        maxLength == -1 || maxLength >= static_cast<int>(kLargeModeData - kModeHeader)
            ? kLargeModeData
            : static_cast<uint32_t>(maxLength) + kModeHeader;
    const bool sent = sendModeSense(ctx, pageByte, subpage, false, allocation) ||
                      sendModeSense(ctx, pageByte, subpage, true, allocation);
    const uint32_t dataLength = modeDataLength(transfer(ctx));
    if (!sent || dataLength > kLargeModeData) {
        reportDriverText(ctx.sink, hexDump(transfer(ctx), kModeHeader, 8));
        postScsiErrorReport(ctx);
        return false;
    }
    // Never more than the drive delivered.
    const uint32_t length = std::min(dataLength + 2, allocation);
    out.assign(transfer(ctx), transfer(ctx) + length);
    return true;
}

bool findModePage(const DriverContext& ctx, const uint8_t* modeData, size_t dataLength,
                  uint8_t pageCode, size_t& pageOffset, size_t& pageLength) {
    if (dataLength < kModeHeader) {
        reportDriverText(ctx.sink, hexDump(modeData, dataLength, 8));
        return false;
    }
    // Bounded by both the bytes at hand and the length the header states, whichever is smaller.
    const size_t limit = std::min<size_t>(dataLength, modeDataLength(modeData) + 2);
    // Skips the block descriptors: with one of 8 bytes, the first page starts at offset 16.
    size_t offset = kModeHeader + (modeData[6] << 8 | modeData[7]);
    while (offset + 2 <= limit) {
        const uint8_t* page = modeData + offset;
        const bool spf = (page[0] & 0x40) != 0;
        size_t length = 0;
        if (spf) {
            // A page in subpage format has a two-byte length after a four-byte head, a plain page
            // a one-byte length after two.
            length = offset + 4 <= limit ? (page[2] << 8 | page[3]) + 4u : limit - offset;
        } else {
            length = page[1] + 2u;
        }
        // Cuts the last page at the limit. The length is still at least 2 here, since two bytes
        // were known to remain, so the walk moves on with each round.
        length = std::min(length, limit - offset);
        // The mask drops the PS and SPF bits. The subpage code is not compared, so the first page
        // with this code is taken.
        if ((page[0] & 0x3F) == pageCode) {
            pageOffset = offset;
            pageLength = length;
            return true;
        }
        offset += length;
    }
    reportDriverText(ctx.sink, hexDump(modeData, limit, 8));
    return false;
}

// Edits the caller's buffer in place. The medium type is already cleared when the page turns out
// to be missing and -1 is returned.
long preparePageForSelect(const DriverContext& ctx, uint8_t* modeData, size_t dataLength,
                          uint8_t pageCode, bool keepMediumType) {
    if (dataLength >= kModeHeader && !keepMediumType) {
        modeData[2] = 0;
    }
    size_t offset = 0;
    size_t length = 0;
    if (!findModePage(ctx, modeData, dataLength, pageCode, offset, length)) {
        return -1;
    }
    modeData[offset] &= 0x7F;
    return static_cast<long>(offset);
}

// A limit can cut the page, so its length byte may state more bytes than the result holds. Callers
// that parse the page have to go by the vector's size.
bool getModePage(DriverContext& ctx, uint8_t pageCode, int limit, std::vector<uint8_t>& page) {
    page.clear();
    std::vector<uint8_t> data;
    if (!modeSense10(ctx, pageCode, limit, -1, data)) {
        return false;
    }
    size_t offset = 0;
    size_t length = 0;
    if (!findModePage(ctx, data.data(), data.size(), pageCode, offset, length)) {
        return false;
    }
    page.assign(data.begin() + static_cast<long>(offset),
                data.begin() + static_cast<long>(offset + length));
    return true;
}

bool setModePage(DriverContext& ctx, const std::vector<uint8_t>& page) {
    const size_t total = kModeHeader + page.size();
    if (total > 0xFFFF || total > ScsiBaseDevice::kTransferBufferSize) {
        return false;
    }
    uint8_t* data = transfer(ctx);
    // A zeroed header announces no block descriptors, so the page follows it directly.
    std::memset(data, 0, kModeHeader);
    std::memcpy(data + kModeHeader, page.data(), page.size());
    // The PS bit is meaningful in data read from the drive but reserved in data sent to it.
    data[kModeHeader] &= 0x7F;
    const uint8_t cdb[10] = {kModeSelect10,
                             0x10,
                             0,
                             0,
                             0,
                             0,
                             0,
                             static_cast<uint8_t>(total >> 8),
                             static_cast<uint8_t>(total),
                             0};
    if (!executeCommand(ctx, 10, cdb, static_cast<uint32_t>(total), mmcDataOut)) {
        postScsiErrorReport(ctx);
        return false;
    }
    return true;
}

namespace {

// The page in a zeroed buffer of at least minSize bytes.
std::vector<uint8_t> padded(const std::vector<uint8_t>& page, size_t minSize) {
    std::vector<uint8_t> out(std::max(page.size(), minSize), 0);
    std::copy(page.begin(), page.end(), out.begin());
    return out;
}

}  // namespace

bool getCapabilitiesPage(DriverContext& ctx, std::vector<uint8_t>& out, int maxLength) {
    constexpr size_t kMinimum = 33;
    std::vector<uint8_t> page;
    if (!getModePage(ctx, kCapabilitiesPage, maxLength, page)) {
        out.clear();
        return false;
    }
    out = padded(page, kMinimum);
    // Makes the length byte agree with the padded vector: 33 bytes give 31. It is capped at 255,
    // the most one byte can hold.
    out[1] = static_cast<uint8_t>(std::min<size_t>(out.size() - 2, 0xFF));
    return true;
}

bool getCachedCapabilitiesPage(DriverContext& ctx, std::vector<uint8_t>& out) {
    constexpr int kCachedLimit = 22;
    // The flag is set before the read, so a drive without the page is asked once and later calls
    // fail from the empty cache.
    if (!ctx.capabilitiesRead) {
        ctx.capabilitiesRead = true;
        if (!getModePage(ctx, kCapabilitiesPage, kCachedLimit, ctx.capabilitiesPage)) {
            ctx.capabilitiesPage.clear();
        }
    }
    if (ctx.capabilitiesPage.size() < 2) {
        out.clear();
        return false;
    }
    // The page was read with a limit, so its length byte can exceed what is stored. A stated 50
    // with 22 bytes stored gives 22.
    const size_t length =
        std::min<size_t>(ctx.capabilitiesPage[1] + 2u, ctx.capabilitiesPage.size());
    out.assign(ctx.capabilitiesPage.begin(),
               ctx.capabilitiesPage.begin() + static_cast<long>(length));
    return true;
}

bool getWriteParametersPage(DriverContext& ctx, std::vector<uint8_t>& out) {
    constexpr size_t kMinimum = 56;
    std::vector<uint8_t> page;
    if (!getModePage(ctx, kWriteParametersPage, -1, page)) {
        out.clear();
        return false;
    }
    // Zero padding lets callers reach fixed offsets up to byte 55 on drives with a shorter page.
    // The length byte stays as the drive sent it.
    out = padded(page, kMinimum);
    return true;
}

bool setWriteParametersPage(DriverContext& ctx, const std::vector<uint8_t>& page) {
    std::vector<uint8_t> current;
    if (!getModePage(ctx, kWriteParametersPage, -1, current)) {
        return false;
    }
    // Lays the new bytes over the drive's current page, so the size sent is the one the drive
    // uses. A padded 56-byte page for a drive with 52 loses its last four bytes, and a shorter one
    // leaves the tail unchanged.
    std::copy_n(page.begin(), std::min(page.size(), current.size()), current.begin());
    return setModePage(ctx, current);
}

std::vector<uint8_t> readTimeoutPage(DriverContext& ctx) {
    constexpr size_t kMinimum = 10;
    std::vector<uint8_t> page;
    if (!getModePage(ctx, kTimeoutPage, static_cast<int>(kMinimum), page)) {
        return {};
    }
    std::vector<uint8_t> out = padded(page, kMinimum);
    out[1] = static_cast<uint8_t>(out.size() - 2);
    return out;
}

// Changes the drive's settings for real: it edits the page inside the mode data just read and
// sends all of that back. Acceptance of the MODE SELECT is the answer.
bool tryWriteParameters(DriverContext& ctx, int writeType, int multiSession, int trackMode,
                        int dataBlockType) {
    std::vector<uint8_t> data;
    size_t offset = 0;
    size_t length = 0;
    bool selected = false;
    if (modeSense10(ctx, kWriteParametersPage, -1, -1, data) &&
        findModePage(ctx, data.data(), data.size(), kWriteParametersPage, offset, length) &&
        length >= 5) {
        uint8_t* page = data.data() + offset;
        page[0] = kWriteParametersPage;
        page[2] = static_cast<uint8_t>((page[2] & 0x80) | (writeType & 0x0F));
        // The multisession value fills the top two bits and the track mode the low four: 3 and 4
        // give C4h.
        page[3] = static_cast<uint8_t>(multiSession * 64 | (trackMode & 0x0F));
        page[4] = static_cast<uint8_t>((page[4] & 0xF0) | (dataBlockType & 0x0F));
        data[2] = 0;
        const uint32_t total = static_cast<uint32_t>(data.size());
        std::memcpy(transfer(ctx), data.data(), total);
        const uint8_t cdb[10] = {kModeSelect10,
                                 0x10,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 static_cast<uint8_t>(total >> 8),
                                 static_cast<uint8_t>(total),
                                 0};
        // A unit attention (sense key 6) counts as accepted, since it does not refuse the
        // parameters.
        selected = executeCommand(ctx, 10, cdb, total, mmcDataOut) || lastSenseKey(ctx) == 6;
    }
    if (!selected) {
        reportDriverMessage(ctx.sink, areaWriting, classFailed, kWriteParametersRefused);
    }
    return selected;
}

// Tries each write type on the drive, so a probe leaves the last accepted parameters set there,
// and callers must set their own afterwards. Each refused type also posts its message. A result of
// 0 is not remembered, so the next call probes again.
uint32_t supportedWriteTypes(DriverContext& ctx) {
    if (ctx.writeTypes != 0) {
        return ctx.writeTypes;
    }
    uint32_t types = 0;
    if (tryWriteParameters(ctx, 1, 0, 4, 8)) {
        types |= kWriteTypeTao;
    }
    if (tryWriteParameters(ctx, 2, 0, 4, 8)) {
        types |= kWriteTypeSao;
    }
    // Raw writing with subcode is tried only after plain raw writing was accepted.
    if (tryWriteParameters(ctx, 3, 0, 4, 1)) {
        types |= kWriteTypeRaw;
        if (tryWriteParameters(ctx, 3, 0, 4, 3)) {
            types |= kWriteTypeRawSubcode;
        }
    }
    ctx.writeTypes = types;
    return types;
}
