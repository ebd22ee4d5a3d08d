#pragma once
#include <string>
#include <string_view>
#include <vector>

// Entry `index` of a list of picture names set on a stored object, or nullptr with a log line
// naming `owner` when the list is too short.
const std::string* PictureAt(const std::vector<std::string>& pictures, int index, std::string_view owner);
