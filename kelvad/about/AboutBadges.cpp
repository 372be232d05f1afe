/*
 * Looks a date up in a small fixed table of month, day and name.
 */
#include "kelvad/about/AboutBadges.h"

namespace {

struct GreetingRow {
    int month;
    int day;
    const char16_t* name;
};

// Birthdays of the people who made the program.
constexpr GreetingRow kGreetings[] = {
    {2, 11, u"Ilka"},  {5, 23, u"Marten"}, {7, 4, u"Josefin"},
    {9, 30, u"Anton"}, {9, 30, u"Toni"},   {12, 1, u"Greta"},
};

}  // namespace

std::u16string aboutGreetingName(int month, int day) {
    std::u16string name;
    for (const GreetingRow& row : kGreetings) {
        if (row.month == month && row.day == day) {
            // The loop goes on after a match, so for 30 September, which has two rows, the later
            // row replaces the earlier.
            name = row.name;
        }
    }
    return name;
}
