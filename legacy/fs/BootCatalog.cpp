/*
 * Lays out a boot catalog sector in zeroed heap memory and hands that memory to a buffer stream
 * made by the engine manager. The sector has one owner at a time: this code until the stream
 * exists, then the stream, which gets std::free as its release function.
 */
#include "legacy/fs/BootCatalog.h"

#include <cstdlib>
#include <cstring>

#include "kelvad/engine/EngineServices.h"
#include "legacy/fs/ByteOrder.h"
#include "vorx/Manager.h"

namespace {

constexpr size_t kCatalogSize = 2048;
constexpr size_t kIdLength = 24;

void FillCatalog(uint8_t* sector, vorx::IBootImageInformation* info, uint32_t loadRba) {
    // Validation entry.
    sector[0] = 1;
    sector[1] = info->GetPlatformId() & 0x0F;
    vorx::Ref<vorx::IString> id = vorx::Ref<vorx::IString>::adopt(info->GetIdString());
    const char* text = id ? id->GetText() : nullptr;
    if (text) {
        // At most 24 bytes go to 4-27, so a long id cannot reach the checksum at byte 28.
        std::memcpy(sector + 4, text, strnlen(text, kIdLength));
    } else {
        std::memcpy(sector + 4, "Quilmont", 9);
    }
    sector[30] = 0x55;
    sector[31] = 0xAA;
    uint16_t sum = 0;
    for (size_t i = 0; i < 32; i += 2) {
        sum = static_cast<uint16_t>(sum + (sector[i] | (sector[i + 1] << 8)));
    }
    // The checksum makes the sixteen words add up to 0 modulo 65536: a sum of 0xAA56 stores
    // 0x55AA. Its own field must still be zero while summing, and the other bytes must be final.
    fs::writeLE16(sector + 28, static_cast<uint16_t>(0x10000 - sum));

    // Initial entry.
    sector[32] = 0x88;
    sector[33] = info->GetBootMediaType();
    fs::writeLE16(sector + 34, info->GetLoadSegment());
    fs::writeLE16(sector + 38, info->GetSectorCount());
    fs::writeLE32(sector + 40, loadRba);
}

}  // namespace

vorx::IReadStream* buildBootCatalog(vorx::IBootImageInformation* info, uint32_t loadRba) {
    if (!info) {
        return nullptr;
    }
    vorx::Ref<vorx::IManager> manager = vorx::Ref<vorx::IManager>::adopt(GetLegacyManager());
    if (!manager) {
        return nullptr;
    }
    auto* sector = static_cast<uint8_t*>(std::calloc(1, kCatalogSize));
    if (!sector) {
        return nullptr;
    }
    FillCatalog(sector, info, loadRba);
    vorx::IReadStream* stream = manager->CreateBufferStream(sector, kCatalogSize, &std::free);
    if (!stream) {
        std::free(sector);
    }
    return stream;
}
