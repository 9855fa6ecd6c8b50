// File and folder names in the order people read them: without regard to case, accented
// letters with their plain ones, runs of digits by their value, by the collation of the
// player's locale (LC_COLLATE) where one is set.
#pragma once

#include <string>
#include <vector>

namespace morcel {

// True when name a comes before name b. Names are the file system's bytes: UTF-8, any byte
// that is not read as Latin-1. A strict weak order for any bytes; names equal in every respect
// but their bytes are told apart by their bytes.
bool NaturalLess(const std::string& a, const std::string& b);

// Sorts names by NaturalLess, making each name's sort key once.
void SortNaturally(std::vector<std::string>& names);

}  // namespace morcel
