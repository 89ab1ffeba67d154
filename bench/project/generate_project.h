#pragma once
// A generated GameMaker: Studio 1.x project for the benchmarks: resources of every kind in nested
// tree folders, each with its file, and scripts of generated GML. Standard C++ only.

#include <cstddef>
#include <filesystem>

namespace tessavo::bench {

struct GeneratedProject
{
    std::filesystem::path file; // NAME.project.gmx
    std::size_t resources = 0;
    std::size_t scripts = 0;
    std::size_t script_bytes = 0;
};

// Writes `folder`/bench.gmx/bench.project.gmx and the files beside it: `resources` resources in
// all (two in five of them scripts), the scripts `script_bytes` long together. Throws
// std::runtime_error when a file cannot be written.
GeneratedProject generate_project(const std::filesystem::path &folder, std::size_t resources = 2000,
                                  std::size_t script_bytes = std::size_t(10) << 20);

} // namespace tessavo::bench
