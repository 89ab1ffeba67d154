// tessavo --object FILE --as-gml over every object of a generated Studio project of 500 objects
// (20 events of 10 actions each: half Execute Code, half library actions, questions and blocks
// among them), as one run of the command line per object. Wall time of all 500, median of 5;
// the goal is under 1 s. Also the same through PROJECT:NAME, which reads the project each time.
//
// Usage: objects_bench [FOLDER]   (default: a folder under the system's temporary one)

#include "cli/cli.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string action(int id, int kind, const std::string &function, const std::string &arguments,
                   bool question = false)
{
    return "<action><libid>1</libid><id>" + std::to_string(id) + "</id><kind>" +
           std::to_string(kind) + "</kind><userelative>0</userelative><isquestion>" +
           (question ? "-1" : "0") + "</isquestion><useapplyto>-1</useapplyto><exetype>" +
           (function.empty() ? "2" : "1") + "</exetype><functionname>" + function +
           "</functionname><codestring></codestring><whoName>self</whoName><relative>0"
           "</relative><isnot>0</isnot><arguments>" +
           arguments + "</arguments></action>\n";
}

std::string argument(int kind, const std::string &value)
{
    return "<argument><kind>" + std::to_string(kind) + "</kind><string>" + value +
           "</string></argument>";
}

std::string object_file(int n)
{
    std::string xml = "<object><spriteName>spr_a</spriteName><events>\n";
    for (int e = 0; e < 20; ++e) {
        xml += "<event eventtype=\"" + std::to_string(e < 12 ? 2 : 7) + "\" enumb=\"" +
               std::to_string(e < 12 ? e : e) + "\">\n";
        for (int a = 0; a < 2; ++a) {
            xml +=
                action(612, 0, "action_if_variable",
                       argument(0, "hp") + argument(0, std::to_string(n)) + argument(4, "1"), true);
            xml += action(422, 1, "", "");
            xml += action(603, 7, "",
                          argument(1, "// event " + std::to_string(e) +
                                          "\nx += lengthdir_x(4, direction);\nif (x &gt; "
                                          "room_width) x = 0;\n"));
            xml += action(301, 0, "action_set_alarm", argument(0, "30") + argument(4, "2"));
            xml += action(424, 2, "", "");
        }
        xml += "</event>\n";
    }
    return xml + "</events></object>\n";
}

double seconds_for(const std::vector<std::vector<std::string>> &runs)
{
    std::vector<double> times;
    for (int repeat = 0; repeat < 5; ++repeat) {
        const auto start = std::chrono::steady_clock::now();
        std::size_t bytes = 0;
        for (const auto &args : runs) {
            const tessavo::cli::Result r = tessavo::cli::run(args);
            if (r.exit_code != 0) {
                std::fprintf(stderr, "objects_bench: %s\n", r.err.c_str());
                return -1;
            }
            bytes += r.out.size();
        }
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (repeat == 0)
            std::printf("  %zu bytes of GML\n", bytes);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::temp_directory_path() / "tessavo-objects-bench.gmx";
    std::filesystem::create_directories(folder / "objects");
    std::string project = "<assets><objects name=\"objects\">\n";
    std::vector<std::vector<std::string>> by_file, by_name;
    for (int n = 0; n < 500; ++n) {
        const std::string name = "obj_" + std::to_string(n);
        std::ofstream(folder / "objects" / (name + ".object.gmx"), std::ios::binary)
            << object_file(n);
        project += "<object>objects\\" + name + "</object>\n";
        by_file.push_back(
            {"--object", (folder / "objects" / (name + ".object.gmx")).string(), "--as-gml"});
        by_name.push_back(
            {"--object", (folder / "bench.project.gmx").string() + ":" + name, "--as-gml"});
    }
    std::ofstream(folder / "bench.project.gmx", std::ios::binary)
        << project << "</objects></assets>\n";
    std::printf("500 objects, 20 events of 10 actions each, in %s\n", folder.string().c_str());
    const double files = seconds_for(by_file);
    std::printf("--object FILE --as-gml, all 500: %.3f s (goal < 1 s)\n", files);
    const double names = seconds_for(by_name);
    std::printf("--object PROJECT:NAME --as-gml, all 500: %.3f s\n", names);
    return files < 0 || names < 0 ? 1 : 0;
}
