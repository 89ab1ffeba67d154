#pragma once

// The repository's files as a test reads them: the source folder (TESSAVO_SOURCE_DIR, which ctest
// sets, else the folder the test was built from: TESSAVO_SOURCE_FALLBACK) and a file's bytes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tessavo::test {

inline std::string source_dir()
{
    const char *dir = std::getenv("TESSAVO_SOURCE_DIR");
    return dir ? dir : TESSAVO_SOURCE_FALLBACK;
}

// Empty when the file cannot be read.
inline std::string slurp(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace tessavo::test
