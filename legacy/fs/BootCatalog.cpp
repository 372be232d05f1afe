#include "legacy/fs/BootCatalog.h"

#include <cstdlib>
#include <cstring>

#include "kelvad/engine/EngineServices.h"
#include "vorx/Manager.h"

namespace {

constexpr size_t kCatalogSize = 2048;
constexpr size_t kIdLength = 24;

void PutLE16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutLE32(uint8_t* p, uint32_t v) {
    PutLE16(p, static_cast<uint16_t>(v));
    PutLE16(p + 2, static_cast<uint16_t>(v >> 16));
}

void FillCatalog(uint8_t* sector, vorx::IBootImageInformation* info, uint32_t loadRba) {
    // Validation entry.
    sector[0] = 1;
    sector[1] = info->GetPlatformId() & 0x0F;
    vorx::Ref<vorx::IString> id = vorx::Ref<vorx::IString>::adopt(info->GetIdString());
    const char* text = id ? id->GetText() : nullptr;
    if (text) {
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
    PutLE16(sector + 28, static_cast<uint16_t>(0x10000 - sum));

    // Initial entry.
    sector[32] = 0x88;
    sector[33] = info->GetBootMediaType();
    PutLE16(sector + 34, info->GetLoadSegment());
    PutLE16(sector + 38, info->GetSectorCount());
    PutLE32(sector + 40, loadRba);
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
