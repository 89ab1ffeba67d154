#pragma once

// Reading files for the project readers: whole, or only the first line, with a cap, and the
// error in words rather than as an exception.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessavo::project {

// As the editor's largest document: a project file or a script beyond it is not a real one.
constexpr std::size_t max_file_bytes = std::size_t(1) << 29;

// A path for messages, with the system's separators.
std::string display(const std::filesystem::path &path);

// The bytes of a regular file, or nullopt with `error` set ("cannot read X: why").
std::optional<std::string> read_file(const std::filesystem::path &path, std::size_t limit,
                                     std::string &error);

// The file's first line (its end not included), read without reading the rest; nullopt when the
// file cannot be opened.
std::optional<std::string> read_first_line(const std::filesystem::path &path);

// GameMaker 8.0's text (the system's code page, read as the Western one) as UTF-8.
std::string from_windows_1252(std::string_view bytes);

} // namespace tessavo::project
