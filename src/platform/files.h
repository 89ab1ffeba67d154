#pragma once

// Reading files and writing the standard streams, the same on every system: names are UTF-8,
// bytes go through unchanged (no line-end translation), and a failure comes back in words.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessavo::platform {

// A regular file open for reading. Directories, devices, FIFOs and pipes are refused before a
// byte is read: a device or a pipe fed by `yes` has no end to wait for, and opening a FIFO would
// block. Messages name the file as given: "cannot read NAME: why", "NAME is a directory",
// "NAME is not a regular file".
class InputFile
{
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    // Opens the file named `path` (UTF-8). False with `error` set.
    bool open(const std::string &path, std::string &error);
    // Up to `size` of the next bytes into `buffer`: 0 at the end, nullopt (and `error`) on a
    // failure.
    std::optional<std::size_t> read(char *buffer, std::size_t size, std::string &error);
    // The size the file had when it was opened.
    std::uint64_t size() const { return size_; }

private:
    void close();

    std::string path_;
    std::uint64_t size_ = 0;
    // A descriptor on POSIX, a HANDLE on Windows; -1 when closed.
    std::intptr_t handle_ = -1;
};

// The bytes of a regular file of at most `limit` bytes ("NAME is larger than N MB" otherwise,
// also when it grows while read), or nullopt with `error` set as InputFile says.
std::optional<std::string> read_file(const std::string &path, std::size_t limit,
                                     std::string &error);

// All of standard input, of at most `limit` bytes ("standard input is larger than N MB"
// otherwise), or nullopt with `error` set.
std::optional<std::string> read_standard_input(std::size_t limit, std::string &error);

// A path from a UTF-8 name, and back: on Windows std::filesystem would read a narrow string in
// the ANSI code page, which cannot hold every name.
std::filesystem::path path_of(std::string_view utf8);
std::string utf8_of(const std::filesystem::path &path);

// The standard streams by number, as the C library numbers them.
constexpr int standard_output = 1;
constexpr int standard_error = 2;

// Writes all of `bytes` to a standard stream, retrying interrupted and partial writes. False
// with `error` in words ("No space left on device") when that failed.
bool write_all(int stream, std::string_view bytes, std::string &error);

// The program's arguments without its name, as UTF-8. On Windows they are read from the wide
// command line, not from `argv` (which holds them in the ANSI code page).
std::vector<std::string> arguments(int argc, char **argv);

// Makes the standard streams carry bytes as they are: on Windows no "\n" becomes "\r\n", and a
// console shows UTF-8. Nothing to do elsewhere.
void use_binary_standard_streams();

} // namespace tessavo::platform
