/*
 * Builds numbered preference keys at run time; the returned key owns its text.
 */
#include "core/PrefKeys.h"

#include <cassert>

engine::PrefKey<std::int32_t, std::string> FamilyPref(const PrefFamily& family, int number) {
    assert(number >= 0 && "mask numbers are never negative");
    return {std::string(family.prefix) + std::to_string(number), family.def};
}
