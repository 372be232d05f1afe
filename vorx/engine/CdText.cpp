/*
 * Collects titles and performers from CD-Text packs in one pass, with separate running state for
 * each kind, because a string may continue in the next pack of its kind.
 */
#include "vorx/engine/CdText.h"

namespace vorx::engine {

CdTexts parseCdText(const std::vector<uint8_t>& packs) {
    CdTexts texts;
    struct Kind {
        uint8_t type;
        std::map<int32_t, std::string>* out;
        int32_t track = -1;
        std::string text;
        std::string previous;
    };
    Kind kinds[] = {{0x80, &texts.titles}, {0x81, &texts.performers}};
    for (size_t at = 0; at + 18 <= packs.size(); at += 18) {
        const uint8_t* pack = packs.data() + at;
        const bool doubleByte = (pack[3] & 0x80) != 0;
        const int block = (pack[3] >> 4) & 0x07;
        for (Kind& kind : kinds) {
            if (pack[0] != kind.type || doubleByte || block != 0) {
                continue;
            }
            // Only the first pack's number is used; later strings simply count on from it.
            if (kind.track < 0) {
                kind.track = pack[1] & 0x7F;
            }
            // The text is the 12 bytes from 4 to 15 of each pack; an unfinished string stays in
            // kind.text for the next one.
            for (int i = 4; i < 16; ++i) {
                if (pack[i] != 0) {
                    kind.text.push_back(static_cast<char>(pack[i]));
                    continue;
                }
                const std::string value = kind.text == "\t" ? kind.previous : kind.text;
                (*kind.out)[kind.track++] = value;
                kind.previous = value;
                kind.text.clear();
            }
        }
    }
    return texts;
}

}  // namespace vorx::engine
