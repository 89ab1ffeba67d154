#include "files.h"
#include "internal.h"

namespace tessavo::platform {

bool detail::name_is_whole(const std::string &path, std::string &error)
{
    if (path.find('\0') == std::string::npos)
        return true;
    // The message is a C string: show the NUL rather than end there.
    std::string shown;
    for (char c : path)
        shown += c ? std::string(1, c) : std::string("\\0");
    error = "cannot read " + shown + ": the name holds a NUL byte";
    return false;
}

std::filesystem::path path_of(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8_of(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::optional<std::string> read_file(const std::string &path, std::size_t limit, std::string &error)
{
    InputFile file;
    if (!file.open(path, error))
        return std::nullopt;
    const std::string too_large = path + " is larger than " + std::to_string(limit >> 20) + " MB";
    if (file.size() > limit) {
        error = too_large;
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(file.size()));
    std::string buffer(std::size_t(64) << 10, '\0');
    while (true) {
        const std::optional<std::size_t> got = file.read(buffer.data(), buffer.size(), error);
        if (!got)
            return std::nullopt;
        if (*got == 0)
            return bytes;
        bytes.append(buffer.data(), *got);
        // It may have grown since it was opened.
        if (bytes.size() > limit) {
            error = too_large;
            return std::nullopt;
        }
    }
}

} // namespace tessavo::platform
