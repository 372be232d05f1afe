/*
 * Searches a fixed list of command ids; an id that is not in the list gives false, so a new task
 * needs its id added here.
 */
#include "kelvad/startpage/ImageProjectCommands.h"

#include <algorithm>
#include <array>

bool IsImageProjectCommand(int command) {
    static constexpr std::array kCommands = {32778, 32779, 32781, 32788, 32789, 32799,
                                             32810, 32811, 32818, 32829, 32830, 32832,
                                             32833, 32834, 32835, 32842, 32844};
    return std::find(kCommands.begin(), kCommands.end(), command) != kCommands.end();
}
