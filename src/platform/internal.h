#pragma once

// What the POSIX and the Windows side share.

#include <string>

namespace tessavo::platform::detail {

// False with `error` set when `path` holds a NUL byte, which no system takes in a name.
bool name_is_whole(const std::string &path, std::string &error);

} // namespace tessavo::platform::detail
