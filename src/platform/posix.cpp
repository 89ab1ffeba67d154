#include "files.h"
#include "internal.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessavo::platform {

namespace {

std::string reason(int error)
{
    return std::strerror(error);
}

bool is_regular(const std::string &path, const struct stat &status, std::string &error)
{
    if (S_ISDIR(status.st_mode)) {
        error = path + " is a directory";
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = path + " is not a regular file";
        return false;
    }
    return true;
}

} // namespace

InputFile::~InputFile()
{
    close();
}

void InputFile::close()
{
    if (handle_ >= 0)
        ::close(int(handle_));
    handle_ = -1;
}

bool InputFile::open(const std::string &path, std::string &error)
{
    close();
    path_ = path;
    if (!detail::name_is_whole(path, error))
        return false;
    // Looked at before the open, which would wait for a writer on a FIFO.
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        error = "cannot read " + path + ": " + reason(errno);
        return false;
    }
    if (!is_regular(path, status, error))
        return false;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        error = "cannot read " + path + ": " + reason(errno);
        return false;
    }
    handle_ = descriptor;
    // The name may have been pointed elsewhere between the two looks.
    if (::fstat(descriptor, &status) != 0) {
        error = "cannot read " + path + ": " + reason(errno);
        close();
        return false;
    }
    if (!is_regular(path, status, error)) {
        close();
        return false;
    }
    size_ = std::uint64_t(status.st_size);
    return true;
}

std::optional<std::size_t> InputFile::read(char *buffer, std::size_t size, std::string &error)
{
    while (true) {
        const ssize_t got = ::read(int(handle_), buffer, size);
        if (got >= 0)
            return std::size_t(got);
        if (errno != EINTR) {
            error = "cannot read " + path_ + ": " + reason(errno);
            return std::nullopt;
        }
    }
}

std::optional<std::string> read_standard_input(std::size_t limit, std::string &error)
{
    std::string bytes;
    std::string buffer(std::size_t(64) << 10, '\0');
    while (true) {
        const ssize_t got = ::read(0, buffer.data(), buffer.size());
        if (got == 0)
            return bytes;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = "cannot read standard input: " + reason(errno);
            return std::nullopt;
        }
        bytes.append(buffer.data(), std::size_t(got));
        if (bytes.size() > limit) {
            error = "standard input is larger than " + std::to_string(limit >> 20) + " MB";
            return std::nullopt;
        }
    }
}

bool write_all(int stream, std::string_view bytes, std::string &error)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(stream, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = reason(errno);
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

std::vector<std::string> arguments(int argc, char **argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void use_binary_standard_streams() {}

} // namespace tessavo::platform
