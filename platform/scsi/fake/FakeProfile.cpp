/*
 * Turns a medium's profile number into a fixed row of properties that tells the fake drive which
 * commands the medium accepts and how many blocks it holds.
 */
#include "platform/scsi/fake/FakeProfile.h"

namespace platform::scsi::fake {

// The rows are function-local statics, built once and alive until the program ends, so callers may
// keep the reference. After the name, the flags stand in the order cd, writable, sequential,
// rewritable, formattable; swapping two of them would still compile.
const ProfileTraits& traitsOf(Profile profile) {
    // Capacities: 80-minute CD (360000 blocks), 4.7 GB DVD, 8.5 GB DVD DL, 25 GB BD.
    static const ProfileTraits kCdRom{"CD-ROM", true, false, false, false, false, 360000};
    static const ProfileTraits kCdR{"CD-R", true, true, true, false, false, 360000};
    static const ProfileTraits kCdRw{"CD-RW", true, true, true, true, false, 360000};
    static const ProfileTraits kDvdRom{"DVD-ROM", false, false, false, false, false, 2295104};
    static const ProfileTraits kDvdR{"DVD-R", false, true, true, false, false, 2298496};
    static const ProfileTraits kDvdRam{"DVD-RAM", false, true, false, true, true, 2236704};
    // Not sequential, so writes may go to any address within the capacity.
    static const ProfileTraits kDvdRwRo{
        "DVD-RW (restricted overwrite)", false, true, false, true, true, 2297888};
    // Both sequential and formattable: formatting changes such a disc to the restricted-overwrite
    // profile above, and blanking changes it back.
    static const ProfileTraits kDvdRwSeq{
        "DVD-RW (sequential)", false, true, true, true, true, 2297888};
    static const ProfileTraits kDvdRDl{"DVD-R DL", false, true, true, false, false, 4171712};
    static const ProfileTraits kDvdPlusRw{"DVD+RW", false, true, false, true, true, 2295104};
    static const ProfileTraits kDvdPlusR{"DVD+R", false, true, true, false, false, 2295104};
    static const ProfileTraits kDvdPlusRDl{"DVD+R DL", false, true, true, false, false, 4173824};
    static const ProfileTraits kBdRom{"BD-ROM", false, false, false, false, false, 12219392};
    // Formattable without being rewritable, so BLANK is refused for it.
    static const ProfileTraits kBdR{"BD-R", false, true, true, false, true, 12219392};
    static const ProfileTraits kBdRe{"BD-RE", false, true, false, true, true, 11826176};
    switch (profile) {
        case Profile::cdRom:
            return kCdRom;
        case Profile::cdR:
            return kCdR;
        case Profile::cdRw:
            return kCdRw;
        case Profile::dvdRom:
            return kDvdRom;
        case Profile::dvdR:
            return kDvdR;
        case Profile::dvdRam:
            return kDvdRam;
        case Profile::dvdRwRestricted:
            return kDvdRwRo;
        case Profile::dvdRwSequential:
            return kDvdRwSeq;
        case Profile::dvdRDualLayer:
            return kDvdRDl;
        case Profile::dvdPlusRw:
            return kDvdPlusRw;
        case Profile::dvdPlusR:
            return kDvdPlusR;
        case Profile::dvdPlusRDualLayer:
            return kDvdPlusRDl;
        case Profile::bdRom:
            return kBdRom;
        case Profile::bdR:
            return kBdR;
        case Profile::bdRe:
            return kBdRe;
    }
    // Reached only for a value outside the enumerators, such as one cast from a raw number; it is
    // then treated as a read-only CD.
    return kCdRom;
}

}  // namespace platform::scsi::fake
