#include "legacy/fs/SessionDescription.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "legacy/fs/ChunkStack.h"
#include "legacy/fs/ReadStream2ChfStream.h"
#include "vanto/data/ChunkFile.h"

namespace {

constexpr int32_t kVersionId = chf::chunkId("VERS");
constexpr int32_t kSessionsId = chf::chunkId("SESS");
constexpr int32_t kSessionId = chf::chunkId("SESN");
constexpr int32_t kUdfLocationId = chf::chunkId("UDFL");
constexpr int32_t kIsoLocationId = chf::chunkId("ISOL");
constexpr int32_t kDifLocationId = chf::chunkId("DIFL");
constexpr int32_t kVersion = 1;

void writeLE(chf::IStream* stream, uint64_t value, int bytes) {
    uint8_t out[8];
    for (int i = 0; i < bytes; ++i) {
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    stream->write(out, bytes);
}

uint64_t readLE(chf::IStream* stream, int bytes) {
    uint8_t in[8];
    stream->read(in, bytes);
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | in[i];
    }
    return value;
}

void writeLocation(CChunkStack& stack, int32_t id, int64_t location) {
    if (location <= 0) {
        return;
    }
    stack.BeginChunk(id);
    writeLE(stack.Top(), static_cast<uint64_t>(location), 8);
    stack.EndChunk();
}

const SSessionEntry kNoEntry{};

}  // namespace

CSessionDescription CSessionDescription::FromPreviousSession(
    IPreviousSessionDescription* previous) {
    CSessionDescription result;
    if (!previous) {
        return result;
    }
    auto stream = vorx::Ref<vorx::IReadStream>::adopt(previous->GetDescriptionStream());
    CSessionDescription scratch;
    if (stream && scratch.ReadStream(stream.get())) {
        result.entries_ = std::move(scratch.entries_);
        if (!result.entries_.empty() && result.entries_.back().difLocation <= 0) {
            result.entries_.back().difLocation = previous->GetDescriptionLocation();
        }
        return result;
    }
    SSessionEntry entry;
    entry.difLocation = previous->GetDescriptionLocation();
    entry.udfLocation = previous->GetUdfLocation();
    result.entries_.push_back(entry);
    return result;
}

size_t CSessionDescription::AddSession() {
    entries_.emplace_back();
    return entries_.size() - 1;
}

const SSessionEntry& CSessionDescription::GetEntry(size_t index) const {
    return index < entries_.size() ? entries_[index] : kNoEntry;
}

void CSessionDescription::SetIsoLocation(size_t index, int64_t location) {
    if (index < entries_.size()) {
        entries_[index].isoLocation = location;
    }
}

void CSessionDescription::SetUdfLocation(size_t index, int64_t location) {
    if (index < entries_.size()) {
        entries_[index].udfLocation = location;
    }
}

vorx::IReadStream* CSessionDescription::MakeStream(vorx::IManager* manager) const {
    if (!manager) {
        return nullptr;
    }
    auto memory = chf::Ref<chf::CMemStream>::adopt(new chf::CMemStream());
    try {
        CChunkStack stack(chf::createChunkFile(memory.get(), kMagic));
        stack.BeginChunk(kVersionId);
        writeLE(stack.Top(), kVersion, 4);
        writeLE(stack.Top(), kVersion, 4);
        stack.EndChunk();
        stack.BeginChunk(kSessionsId);
        for (const SSessionEntry& entry : entries_) {
            stack.BeginChunk(kSessionId);
            writeLocation(stack, kUdfLocationId, entry.udfLocation);
            writeLocation(stack, kIsoLocationId, entry.isoLocation);
            writeLocation(stack, kDifLocationId, entry.difLocation);
            stack.EndChunk();
        }
        stack.EndChunk();
        stack.ReleaseAll();
    } catch (const std::exception&) {
        return nullptr;
    }
    const std::vector<uint8_t>& bytes = memory->bytes();
    void* block = std::malloc(bytes.empty() ? 1 : bytes.size());
    if (!block) {
        return nullptr;
    }
    std::memcpy(block, bytes.data(), bytes.size());
    const uint64_t size = bytes.size();
    memory.reset();
    vorx::IReadStream* stream = manager->CreateBufferStream(block, size, &std::free);
    if (!stream) {
        std::free(block);
    }
    return stream;
}

bool CSessionDescription::ReadStream(vorx::IReadStream* stream) {
    if (!stream) {
        return false;
    }
    try {
        auto adapter = chf::Ref<CReadStream2ChfStream>::adopt(new CReadStream2ChfStream(stream));
        adapter->seek(0);
        chf::Ref<chf::CChunkFile> file = chf::openChunkFile(adapter.get());
        if (std::memcmp(file->getMagic(), kMagic, 8) != 0) {
            return false;
        }
        CChunkStack stack(std::move(file));
        if (!stack.EnterChunkIfNext(kVersionId)) {
            throw CChunkFormatError("the description does not begin with its version");
        }
        readLE(stack.Top(), 4);
        const auto version = static_cast<int32_t>(readLE(stack.Top(), 4));
        stack.EndChunk();
        if (version > kVersion) {
            return false;
        }
        if (stack.EnterNextChunk()) {
            if (stack.IsCurrentChunk(kSessionsId, 1)) {
                while (stack.EnterNextChunkWithId(kSessionId)) {
                    const size_t index = AddSession();
                    while (stack.EnterNextChunk()) {
                        const int32_t id = stack.TopId();
                        if (id == kUdfLocationId) {
                            entries_[index].udfLocation =
                                static_cast<int64_t>(readLE(stack.Top(), 8));
                        } else if (id == kIsoLocationId) {
                            entries_[index].isoLocation =
                                static_cast<int64_t>(readLE(stack.Top(), 8));
                        } else if (id == kDifLocationId) {
                            entries_[index].difLocation =
                                static_cast<int64_t>(readLE(stack.Top(), 8));
                        }
                        stack.EndChunk();
                    }
                    stack.EndChunk();
                }
            }
            stack.EndChunk();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void CIdentifierText::SetField(const std::string& key, const std::string& value) {
    bool found = false;
    for (auto& field : fields_) {
        if (field.first == key) {
            field.second = value;
            found = true;
            break;
        }
    }
    if (!found) {
        fields_.emplace_back(key, value);
    }
    text_ = "ZUB-";
    for (const auto& field : fields_) {
        text_ += field.first;
        text_ += field.second;
        text_ += '-';
    }
}

bool CIdentifierText::MakeDescriptionTag(char* destination, size_t capacity, int64_t location) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%X",
                  static_cast<unsigned>(static_cast<uint64_t>(location) & 0xFFFFFFFFu));
    SetField("DIF", hex);
    // The terminating 0 needs room too.
    if (!destination || text_.size() >= capacity) {
        return false;
    }
    std::memcpy(destination, text_.c_str(), text_.size() + 1);
    return true;
}
