// The table of contents as ScsiCDRom reads it: track entries in either TOC form, the tracks'
// sessions from the full TOC, the whole layout and the search for a drive's full-TOC form.

#include <cstring>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/ScsiCDRom.h"
#include "legacy/writer/DriverTrace.h"

namespace {

// A full TOC descriptor is 11 bytes; the code uses byte 0 (session), 1 (ADR and control), 3
// (point) and 8 to 10 (minute, second, frame, or in byte 8 a track number for 0xA0 and 0xA1).
constexpr uint32_t kDescriptor = 11;
constexpr uint8_t kFirstTrackPoint = 0xA0, kLastTrackPoint = 0xA1, kLeadOutPoint = 0xA2,
                  kNextSessionPoint = 0xB0;

int adrOf(const uint8_t* descriptor) {
    return descriptor[1] >> 4;
}

// Turns a descriptor's minute, second and frame into a block address at 75 frames a second, with
// 00:02:00 as block 0. 3, 10, 20 gives 13500 + 750 + 20 - 150 = 14120. With bcd a byte 0x10 counts
// as 10, else as 16.
int32_t pointTime(const uint8_t* descriptor, bool bcd) {
    const auto value = [bcd](uint8_t byte) {
        return bcd ? ScsiBaseDevice::bcdToInt(byte) : static_cast<int>(byte);
    };
    return value(descriptor[8]) * 4500 + value(descriptor[9]) * 75 + value(descriptor[10]) - 150;
}

}  // namespace

bool ScsiCDRom::sendFullToc(uint32_t allocation) {
    std::memset(transferBuffer(), 0, allocation);
    uint8_t cdb[10] = {0x43};
    // The format number 2 goes either into byte 2 or into the top two bits of byte 9, where it
    // reads 0x80. ReadTocEntry handles setting 0 itself with the plain TOC.
    if (settings_.tocParm == 2) {
        cdb[2] = 2;
    } else {
        cdb[9] = 0x80;
    }
    writeBigEndian16(cdb + 7, allocation);
    return ExecCommand(10, cdb, allocation, scsiDataIn) == 0;
}

// Walks the descriptors once. A lead-out met before the track is remembered, because it ends the
// track when no later descriptor does. After the track, the next track's point or a lead-out,
// whichever comes first, gives the end: start 10000 and next 25000 make length 15000. An empty or
// negative length fails.
bool ScsiCDRom::fullTocTrack(int track, int32_t& start, int32_t& length, bool& audio) {
    if (!sendFullToc(kFullTocAllocation)) {
        return false;
    }
    const uint8_t* toc = transferBuffer();
    const uint32_t end = tocBytes(kFullTocAllocation);
    int32_t leadOut = -1;
    bool found = false;
    for (uint32_t at = 4; at + kDescriptor <= end; at += kDescriptor) {
        const uint8_t* d = toc + at;
        const uint8_t point = d[3];
        if (point == kFirstTrackPoint) {
            continue;
        }
        if (!found) {
            if (point == kLeadOutPoint) {
                leadOut = pointTime(d, false);
            } else if (point == track) {
                found = true;
                audio = (d[1] & 0x04) == 0;
                start = pointTime(d, false);
            }
            continue;
        }
        if (point == track + 1 || point == kLeadOutPoint) {
            length = pointTime(d, false) - start;
            return length > 0;
        }
    }
    if (!found || leadOut < 0 || start >= leadOut) {
        return false;
    }
    length = leadOut - start;
    return true;
}

// Answers 1 when the entry was found, else 0. data is only ever set to true, so callers pass it in
// as false, and the full TOC path leaves it untouched.
int ScsiCDRom::ReadTocEntry(int track, int32_t& start, int32_t& length, bool& audio, bool& data) {
    if (settings_.tocParm == 0 || (settings_.tocParm == 2 && track == GetLastTrack())) {
        if (readToc(0, 0, 0, kTocAllocation) != 0) {
            return 0;
        }
        const uint8_t* answer = transferBuffer();
        const uint32_t end = tocBytes(kTocAllocation);
        for (uint32_t at = 4; at + 8 <= end; at += 8) {
            traceMessage("%d %d %d %ld", answer[at + 1] >> 4, answer[at + 1] & 0x0F, answer[at + 2],
                         static_cast<long>(readBigEndian32(answer + at + 4)));
        }
        // A track's length is the distance to the entry after it, so the loop needs 16 bytes, two
        // entries; the last track is measured against the lead-out entry.
        for (uint32_t at = 4; at + 16 <= end; at += 8) {
            if (answer[at + 2] == track) {
                start = static_cast<int32_t>(readBigEndian32(answer + at + 4));
                length = static_cast<int32_t>(readBigEndian32(answer + at + 12)) - start;
                audio = (answer[at + 1] & 0x04) == 0;
                if (!audio) {
                    data = true;
                }
                return 1;
            }
        }
        return 0;
    }
    return fullTocTrack(track, start, length, audio) ? 1 : 0;
}

// Numbers the sessions of the tracks in layout, marks it appendable and sets the extent of each
// session's last track, all from one TOC answer. The records have to exist already, with track n
// at index n - 1. No sessions is a success that changes nothing.
bool ScsiCDRom::MapTracksToSessions(DiscLayout& layout) {
    const int sessions = ReadSessionCount();
    if (sessions == 0) {
        return true;
    }
    const int cdbLength = UseReadToc12() ? 12 : 10;
    uint8_t cdb[12] = {0x43};
    writeBigEndian16(cdb + 7, kSessionTocAllocation);
    for (const auto& [position, value] : {std::pair{settings_.tocPos1, settings_.tocValue1},
                                          std::pair{settings_.tocPos2, settings_.tocValue2}}) {
        // Position 0 means an unused pair; it would otherwise overwrite the opcode. The pair 9 and
        // 0x80 writes cdb[9] = 0x80; positions beyond the command's length are skipped.
        if (position != 0 && position < cdbLength) {
            cdb[position] = static_cast<uint8_t>(value);
        }
    }
    std::memset(transferBuffer(), 0, kSessionTocAllocation);
    if (ExecCommand(cdbLength, cdb, kSessionTocAllocation, scsiDataIn) != 0) {
        return false;
    }
    const uint8_t* toc = transferBuffer();
    const uint32_t end = tocBytes(kSessionTocAllocation);
    const auto forEach = [&](auto&& visit) {
        for (uint32_t at = 4; at + kDescriptor <= end; at += kDescriptor) {
            visit(toc + at);
        }
    };
    const bool bcd = settings_.tocBcd != 0;
    for (int s = 1; s <= sessions; ++s) {
        int first = -1, last = -1;
        forEach([&](const uint8_t* d) {
            if (d[0] == s && adrOf(d) == 1 && d[3] == kFirstTrackPoint) {
                first = d[8];
            } else if (d[0] == s && adrOf(d) == 1 && d[3] == kLastTrackPoint) {
                last = d[8];
            }
        });
        for (int i = 0; i < layout.trackCount(); ++i) {
            TrackRecord& record = layout.GetTrack(i);
            if (first >= 0 && record.number >= first && record.number <= last) {
                record.session = static_cast<uint16_t>(s);
            }
        }
    }
    forEach([&](const uint8_t* d) {
        if (d[0] == sessions && adrOf(d) == 5 && d[3] == kNextSessionPoint) {
            layout.setAppendable(true);
        }
    });
    for (int s = 1; s <= sessions; ++s) {
        int32_t leadOut = -1, start = -1;
        int track = -1;
        forEach([&](const uint8_t* d) {
            if (d[0] != s || adrOf(d) != 1) {
                return;
            }
            if (d[3] == kLeadOutPoint) {
                leadOut = pointTime(d, bcd);
            } else if (d[3] >= 1 && d[3] <= 99 && d[3] > track) {
                // The highest track number wins, whatever the order of the descriptors, so track
                // and start describe the session's last track.
                track = d[3];
                start = pointTime(d, bcd);
            }
        });
        if (track < 0) {
            // The layout stands in: the track before session s + 1's first one.
            int firstOfSession = -1, firstOfNext = -1;
            for (int i = 0; i < layout.trackCount(); ++i) {
                const uint16_t session = layout.GetTrack(i).session;
                if (session == s && firstOfSession < 0) {
                    firstOfSession = i;
                }
                if (session == s + 1 && firstOfNext < 0) {
                    firstOfNext = i;
                }
            }
            const int index = s == sessions ? layout.trackCount() - 1 : firstOfNext - 1;
            if (firstOfSession >= 0 && index >= 0) {
                track = layout.GetTrack(index).number;
                start = MsfToAddress(layout.GetTrack(firstOfSession).start);
            }
        }
        if (leadOut >= 0 && start >= 0 && track >= 1 && track <= layout.trackCount()) {
            layout.GetTrack(track - 1).extent = FramesToMsf(leadOut - start - 2);
        }
    }
    return true;
}

// Finds a pregap by listening: it plays 300 blocks from 250 before the track and polls the
// subchannel position. The first answer with index 0 and an address below lba marks the pregap's
// start as far as it can be seen: lba 20000 and address 19851 give 20000 - 19851 + 1 = 150. It
// returns 0 if the play or a poll fails, the track is reached or 2000 polls show no index 0.
int32_t ScsiCDRom::measurePregap(int32_t lba) {
    uint8_t play[10] = {0x45};
    writeBigEndian32(play + 2, static_cast<uint32_t>(lba - 250));
    writeBigEndian16(play + 7, 300);
    if (ExecCommand(10, play, 0, scsiNoData) != 0) {
        return 0;
    }
    int32_t offset = 0;
    for (int poll = 0; poll < 2000; ++poll) {
        uint8_t cdb[10] = {0x42, 0, 0x40, 0x01};
        writeBigEndian16(cdb + 7, 48);
        if (ExecCommand(10, cdb, 48, scsiDataIn) != 0 || transferLength() < 12) {
            break;
        }
        const int32_t address = static_cast<int32_t>(readBigEndian32(transferBuffer() + 8));
        if (address >= lba) {
            break;
        }
        if (transferBuffer()[7] == 0) {
            offset = lba - address + 1;
            break;
        }
        AspiManager::instance().clock().sleepFor(std::chrono::milliseconds(1));
    }
    PauseAudio();
    return offset;
}

bool ScsiCDRom::ReadToc(DiscLayout& layout, const ProgressCallback& progress, bool mapSessions) {
    traceMessage("ScsiCDRom :: ReadToc (1)\n");
    layout.setTrackCount(0);
    layout.setSessionCount(static_cast<uint16_t>(ReadSessionCount()));
    int blockSize = 0, header = 0, kind = 0;
    if (!GetBlockMode(blockSize, header, kind)) {
        return false;
    }
    layout.SetDiscType(static_cast<uint16_t>(kind));
    const int n = std::min(GetLastTrack(), DiscLayout::kMaxTracks);
    // measurePregap plays audio, so the volume is down during the loop. A return added from here
    // on has to set it to 255 again, as the present ones do.
    SetVolume(0);
    for (int t = 1; t <= n; ++t) {
        traceMessage("TrackNr.: %d\n", t - 1);
        int32_t start = 0, length = 0;
        bool audio = false, data = false;
        if (ReadTocEntry(t, start, length, audio, data) == 0) {
            SetVolume(255);
            return false;
        }
        int32_t pregap = 150;
        if (t == 1) {
            // Block 0 lies 150 blocks into the disc, so a first track at 0 has a pregap of 150 and
            // one at 33 has 183.
            pregap = start + 150;
            if (!audio) {
                bool bridge = false;
                char title[32] = {};
                if (ReadVolumeLabel(start, bridge, title, sizeof title)) {
                    layout.SetDiscTitle(title);
                    // This has to come before the mode is chosen below, which turns the XA type
                    // into mode 2 for data tracks.
                    if (bridge) {
                        layout.SetDiscType(kDiscXa);
                    }
                }
            }
        } else if (audio && layout.GetTrack(t - 2).mode == kTrackModeAudio) {
            pregap = settings_.subchannel != 0 ? measurePregap(start) : 0;
        }
        traceMessage(
            "ScsiCDRom :: ReadToc; Start: %ld, Laenge: %ld, Pregap: %d, Datamode: %d, "
            "Audio: %d\n",
            static_cast<long>(start), static_cast<long>(length), pregap, data ? 1 : 0,
            audio ? 1 : 0);
        if (t > 1) {
            TrackRecord& previous = layout.GetTrack(t - 2);
            // The distance between TOC entries includes the next track's pregap, so it is taken
            // off the track before: 16000 less 150 leaves 15850.
            previous.length = FramesToMsf(MsfToFrames(previous.length) - pregap);
        }
        const uint16_t type = layout.GetDiscType();
        const uint16_t mode = audio                                 ? kTrackModeAudio
                              : type == kDiscXa || type == kDiscCdi ? kTrackMode2
                                                                    : kTrackMode1;
        const Msf blocks = FramesToMsf(audio ? length : length - 2);
        layout.setTrackCount(t);
        layout.GetTrack(t - 1) = TrackRecord(static_cast<uint16_t>(t), mode, AddressToMsf(start),
                                             blocks, FramesToMsf(pregap), Msf{}, blocks);
        if (progress) {
            progress(100 * t / n);
        }
        traceMessage("ScsiCDRom :: ReadToc (2)\n");
    }
    if (layout.trackCount() > 0) {
        // The first two tracks decide, and the type used in the loop is replaced. A mode 1 track
        // alone gives data, followed by audio it gives data then audio, and followed by a mode 1
        // or mode 2 track it gives XA.
        const uint16_t first = layout.GetTrack(0).mode;
        uint16_t type = kDiscData;
        if (first == kTrackModeAudio) {
            type = kDiscAudio;
        } else if (first == kTrackMode2 || first == kTrackModeXa) {
            type = kDiscXa;
        } else if (layout.trackCount() > 1) {
            const uint16_t second = layout.GetTrack(1).mode;
            type = second == kTrackMode1 || second == kTrackMode2 ? kDiscXa
                   : second == kTrackModeAudio                    ? kDiscDataThenAudio
                                                                  : kDiscData;
        }
        layout.SetDiscType(type);
    }
    traceMessage("ScsiCDRom :: ReadToc (3)\n");
    if (mapSessions) {
        MapTracksToSessions(layout);
    }
    if (progress) {
        progress(100);
    }
    traceMessage("ScsiCDRom :: ReadToc (4)\n");
    SetVolume(255);
    return true;
}

// Tries full-TOC settings until both tracks get the expected extents. settings_ is changed in
// place, so after a success it holds the form that matched. The track list is read once into
// scratch, and each trial maps a fresh copy, so a wrong form leaves nothing behind in the layout
// for the next.
bool ScsiCDRom::CalibrateToc(const std::function<void(const std::string&)>& report, int trackA,
                             int32_t expectedA, int trackB, int32_t expectedB) {
    if (trackA == -1) {
        return false;
    }
    std::string arrow = "<-";
    const auto step = [&] {
        arrow += "-";
        if (report) {
            report(arrow);
        }
    };
    step();
    DiscLayout scratch;
    if (!ReadToc(scratch, nullptr, false)) {
        return false;
    }
    const auto matches = [&] {
        // Each form is tried with binary and then BCD times, since a byte 0x12 means 18 or 12
        // minutes.
        for (const uint16_t bcd : {0, 1}) {
            settings_.tocBcd = bcd;
            DiscLayout mapped = scratch;
            step();
            if (MapTracksToSessions(mapped) &&
                MsfToFrames(mapped.GetTrack(trackA - 1).extent) == expectedA &&
                MsfToFrames(mapped.GetTrack(trackB - 1).extent) == expectedB) {
                if (report) {
                    report(arrow + "->");
                }
                return true;
            }
        }
        return false;
    };
    const auto trySettings = [&](uint16_t pos1, uint16_t value1, uint16_t pos2, uint16_t value2) {
        settings_.tocPos1 = pos1;
        settings_.tocValue1 = value1;
        settings_.tocPos2 = pos2;
        settings_.tocValue2 = value2;
        return matches();
    };
    if (settings_.tocPos1 != 0) {
        // Stored settings get the first try, then the same first pair with cdb[1] = 2, the bit
        // asking for minute, second, frame times.
        if (matches() || trySettings(settings_.tocPos1, settings_.tocValue1, 1, 2)) {
            return true;
        }
    }
    // The format goes in byte 2 as 0x80, in byte 9 as 0x80, then in byte 2 as 2, each without and
    // with that bit. With the two stored forms that makes at most 8 forms times 2 readings, 16
    // trials.
    return trySettings(2, 0x80, 0, 0) || trySettings(2, 0x80, 1, 2) || trySettings(9, 0x80, 0, 0) ||
           trySettings(9, 0x80, 1, 2) || trySettings(2, 2, 0, 0) || trySettings(2, 2, 1, 2);
}
