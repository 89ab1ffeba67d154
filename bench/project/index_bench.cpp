// How long the index of a project's names takes to build: 2,000 resources and 10 MB of scripts,
// made in memory here (a GameMaker 8 project, whose code the model holds, so no disk is timed).
// Prints the median of several builds in ms, and the time to look for a name the project does
// not give (every script lexed again). The goal is a build in under 1 s.
//
//   index_bench [RESOURCES [MEGABYTES]]

#include "project/names.h"
#include "project/project.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tessavo::project;

namespace {

// A small deterministic generator, so every run times the same project.
struct Random
{
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    std::uint32_t next(std::uint32_t below)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint32_t>(state % below);
    }
};

Project generate(std::size_t resources, std::size_t bytes)
{
    Project p;
    p.format = Format::gm81;
    const Kind kinds[] = {Kind::sprite, Kind::sound,  Kind::background, Kind::path,
                          Kind::script, Kind::font,   Kind::timeline,   Kind::object,
                          Kind::room,   Kind::script, Kind::object,     Kind::sprite};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < resources; ++i) {
        Resource r;
        r.kind = kinds[i % std::size(kinds)];
        r.name = std::string(kind_name(r.kind)).substr(0, 3) + '_' + std::to_string(i);
        r.folders = {"Group " + std::to_string(i % 7)};
        names.push_back(r.name);
        p.resources.push_back(std::move(r));
    }
    for (int i = 0; i < 40; ++i)
        p.constants.push_back({"CONST_" + std::to_string(i), std::to_string(i)});
    std::size_t scripts = 0;
    for (const Resource &r : p.resources)
        scripts += r.kind == Kind::script ? 1 : 0;
    const std::size_t per_script = bytes / scripts;
    Random random;
    p.code.resize(p.resources.size());
    for (std::size_t i = 0; i < p.resources.size(); ++i) {
        Resource &r = p.resources[i];
        if (r.kind != Kind::script)
            continue;
        std::string &code = p.code[i];
        code = "/// " + r.name + "(a, b)\n";
        r.arguments = {"a", "b"};
        while (code.size() < per_script) {
            const std::string &name = names[random.next(std::uint32_t(names.size()))];
            switch (random.next(6)) {
            case 0:
                code += "if (instance_exists(" + name + ")) {\n";
                break;
            case 1:
                code += "    x += argument0 * sign(" + name + ".x - x);\n";
                break;
            case 2:
                code += "// " + name + " is no use in a comment\n";
                break;
            case 3:
                code += "draw_text(8, 8, \"" + name + "\" + string(CONST_3));\n";
                break;
            case 4:
                code += "    " + name + "(argument1, 2);\n";
                break;
            default:
                code += "}\n";
                break;
            }
        }
    }
    return p;
}

double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int main(int argc, char **argv)
{
    const std::size_t resources = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 2000;
    const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 10;
    const Project project = generate(resources, megabytes << 20);
    std::size_t bytes = 0;
    for (const std::string &code : project.code)
        bytes += code.size();

    std::vector<double> builds, lookups;
    std::size_t uses = 0;
    for (int run = 0; run < 5; ++run) {
        auto start = std::chrono::steady_clock::now();
        const NameIndex index = NameIndex::build(project);
        builds.push_back(ms_since(start));
        start = std::chrono::steady_clock::now();
        uses = index.uses_of("argument1").size();
        lookups.push_back(ms_since(start));
    }
    std::ranges::sort(builds);
    std::ranges::sort(lookups);
    std::printf("%zu resources, %.1f MiB of scripts\n", project.resources.size(),
                double(bytes) / (1 << 20));
    std::printf("index build: median %.1f ms (min %.1f, max %.1f); goal < 1000 ms\n", builds[2],
                builds[0], builds[4]);
    std::printf("uses of a name the project does not give (%zu found): median %.1f ms\n", uses,
                lookups[2]);
    return 0;
}
