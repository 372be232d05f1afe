#pragma once
// The ISO file system object: the entry to the engine's ISO 9660, Joliet and CD-XA volumes. The
// naming rules of its directory trees are classes nested in it (ISONameConverters.h).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "vorx/FileSystem.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/NameConverter.h"
#include "vorx/Streams.h"

class CISOFilesystem
    : public vorx::CInterface_Impl<vorx::IFilesystem, vorx::kIdFilesystem, vorx::IInterface> {
public:
    class CISOLevel1NameConverter;
    class CISOLevel2NameConverter;
    class CISORomeoNameConverter;
    class CISOJolietNameConverter;
    class CUDFNameConverter;
    class CISONullNameConverter;

    class CISOLevel1NameConverterFactory;
    class CISOLevel2NameConverterFactory;
    class CISORomeoNameConverterFactory;
    class CISOJolietNameConverterFactory;
    class CISOJolietRestrictedNameConverterFactory;
    class CUDFRestrictedNameConverterFactory;
    class CISONullNameConverterFactory;

    static constexpr uint32_t kSectorSize = 2048;
    // A medium must hold more than the 16 sectors of its system area.
    static constexpr uint64_t kMinimumMediumSize = 0x8000;
    // Sector 16, where the volume descriptor set begins.
    static constexpr uint64_t kDescriptorSetSector = 16;
    // Sectors read while looking for the set's terminator before giving up.
    static constexpr int kMaxDescriptorSectors = 100;

    using Sector = std::array<uint8_t, kSectorSize>;
    // Owned copies of the volume descriptors read from a medium, in disc order.
    using DescriptorList = std::vector<std::unique_ptr<Sector>>;
    // Owned copies of path table records, each exactly as long as the record.
    using RecordList = std::vector<std::vector<uint8_t>>;

    // flags becomes the flags word of every volume made here.
    CISOFilesystem(vorx::IManager* engine, int32_t flags);

    // vorx::IFilesystem: every volume comes with one reference, none on failure.
    vorx::IVolume* OpenVolume(vorx::IReadStream* stream, vorx::IMessageSink* feedback) override;
    vorx::IVolume* OpenSessionVolume(vorx::ISession* session,
                                     vorx::IMessageSink* feedback) override;
    vorx::IVolume* CreateSessionVolume(vorx::ISession* session,
                                       vorx::IMessageSink* feedback) override;
    vorx::IVolume* CreateVolume(vorx::IMessageSink* feedback) override;

    ~CISOFilesystem() override;

    // The name converter factories of the naming rules, each with one reference.
    virtual vorx::INameConverterFactory* CreateLevel1Factory();
    virtual vorx::INameConverterFactory* CreateLevel2Factory();
    virtual vorx::INameConverterFactory* CreateRomeoFactory();
    virtual vorx::INameConverterFactory* CreateJolietFactory();
    virtual vorx::INameConverterFactory* CreateJolietRestrictedFactory();
    virtual vorx::INameConverterFactory* CreateNullFactory();
    virtual vorx::INameConverterFactory* CreateUdfRestrictedFactory();

    vorx::IManager* engine() const { return engine_.get(); }
    int32_t flags() const { return flags_; }

    // Opens the volume on stream, whose byte 0 is sector startSector of the medium.
    vorx::IVolume* OpenOnStream(vorx::IReadStream* stream, int64_t startSector,
                                vorx::IMessageSink* feedback);

    // Moves stream to the start of sector (2048-byte sectors counted from the stream's byte
    // 0): forward from the current position, or from the start after a rewind. False when the
    // stream cannot get there (a target past its end included).
    static bool SkipTo(vorx::IReadStream* stream, uint64_t sector);
    // Reads the volume descriptors from the stream's position up to the terminator: every
    // sector with "CD001" goes into list. Afterwards the stream stands after the last of a run of
    // terminators. False when a sector cannot be read or no terminator comes within 100 sectors.
    static bool ReadDescriptorSet(vorx::IReadStream* stream, DescriptorList& list);
    // Reads size bytes of a path table from the stream's position and splits them into their
    // records; a record with identifier length 0 ends the table. False when the table does not
    // fit into the rest of the stream, cannot be read or a record runs past size.
    static bool ReadPathTable(vorx::IReadStream* stream, uint64_t size, RecordList& list);

private:
    vorx::Ref<vorx::IManager> engine_;
    int32_t flags_;
};
