/*
 * Tests a project type number against a fixed list; a number outside it, negative ones included,
 * gives false.
 */
#include "kelvad/app/SessionlessTypes.h"

bool isSessionlessProjectType(std::int32_t type) {
    switch (type) {
        case 0:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 10:
        case 11:
        case 17:
        case 29:
            return true;
        default:
            return false;
    }
}
