#include "files.h"

#include "platform/files.h"

namespace tessavo::project {

std::string display(const std::filesystem::path &path)
{
    // u8string keeps a Windows name whole whatever the code page; the bytes are UTF-8 either way.
    return platform::utf8_of(path);
}

std::optional<std::string> read_file(const std::filesystem::path &path, std::size_t limit,
                                     std::string &error)
{
    return platform::read_file(display(path), limit, error);
}

std::optional<std::string> read_first_line(const std::filesystem::path &path)
{
    platform::InputFile file;
    std::string error;
    if (!file.open(display(path), error))
        return std::nullopt;
    // A first line longer than this names no arguments anyone would read.
    constexpr std::size_t longest = 4096;
    std::string head(longest, '\0');
    std::size_t filled = 0;
    while (filled < longest) {
        const std::optional<std::size_t> got =
            file.read(head.data() + filled, longest - filled, error);
        if (!got || *got == 0)
            break;
        filled += *got;
        if (head.find('\n') < filled)
            break;
    }
    head.resize(filled);
    return head.substr(0, head.find('\n'));
}

} // namespace tessavo::project
