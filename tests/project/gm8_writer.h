#pragma once

// Writes GameMaker 8 files from a table, for the reader's tests and the fuzzer's seeds. Every
// part the reader passes over is written too, with made-up contents, so the offsets are real;
// the writer remembers where each part starts, so a test can cut or damage the file there.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace gm8_writer {

struct Resource
{
    Resource(std::string name, std::string code = {}, bool exists = true, std::string block = {})
        : name(std::move(name)), code(std::move(code)), exists(exists), block(std::move(block))
    {}
    std::string name; // bytes as stored: Windows-1252 for 800, UTF-8 for 810
    std::string code; // scripts only
    bool exists;
    std::string block; // when not empty: the block's whole inflated contents, as given
};

struct Node
{
    Node(std::uint32_t status, std::uint32_t kind, std::uint32_t index, std::string name,
         std::vector<Node> children = {})
        : status(status), kind(kind), index(index), name(std::move(name)),
          children(std::move(children))
    {}
    std::uint32_t status; // 1 top group, 2 folder, 3 resource
    std::uint32_t kind;
    std::uint32_t index;
    std::string name;
    std::vector<Node> children;
};

// The kinds in the order of the file, and the number the tree gives each.
enum Slot
{
    sounds,
    sprites,
    backgrounds,
    paths,
    scripts,
    fonts,
    timelines,
    objects,
    rooms,
};
constexpr std::array<std::uint32_t, 9> tree_kind = {3, 2, 6, 8, 7, 9, 12, 1, 4};

struct File
{
    std::uint32_t version = 810;
    std::vector<std::pair<std::string, std::string>> constants;
    std::array<std::vector<Resource>, 9> kinds;
    // The twelve top nodes; empty gives GameMaker's twelve with every resource at their top.
    std::vector<Node> tree;
};

struct Written
{
    std::string bytes;
    // Where each part starts: "settings", "constants", "scripts" (the kind's version),
    // "scripts 1" (the length of slot 1's block), "tree", ...
    std::map<std::string, std::size_t> at;
};

inline const char *kind_key(int kind)
{
    static const char *const keys[] = {"sounds", "sprites",   "backgrounds", "paths", "scripts",
                                       "fonts",  "timelines", "objects",     "rooms"};
    return keys[kind];
}

class Writer
{
public:
    void u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    void f64() { out.bytes.append(8, '\0'); }
    void string(const std::string &s)
    {
        u32(static_cast<std::uint32_t>(s.size()));
        out.bytes += s;
    }
    void block(const std::string &plain)
    {
        uLongf size = compressBound(plain.size());
        std::string packed(size, '\0');
        if (compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
                      reinterpret_cast<const Bytef *>(plain.data()), plain.size(), 9) != Z_OK)
            throw std::runtime_error("compress2 failed");
        packed.resize(size);
        u32(static_cast<std::uint32_t>(packed.size()));
        out.bytes += packed;
    }
    void mark(const std::string &key) { out.at[key] = out.bytes.size(); }

    Written out;
};

inline std::string plain_u32(std::uint32_t v)
{
    Writer w;
    w.u32(v);
    return w.out.bytes;
}

inline std::string plain_string(const std::string &s)
{
    return plain_u32(static_cast<std::uint32_t>(s.size())) + s;
}

inline void node(Writer &w, const Node &n)
{
    w.u32(n.status);
    w.u32(n.kind);
    w.u32(n.index);
    w.string(n.name);
    w.u32(static_cast<std::uint32_t>(n.children.size()));
    for (const Node &child : n.children)
        node(w, child);
}

inline std::vector<Node> default_tree(const File &file)
{
    auto group = [&](const char *name, int kind) {
        Node top{1, tree_kind[kind], 0, name, {}};
        for (std::size_t i = 0; i < file.kinds[kind].size(); ++i)
            if (file.kinds[kind][i].exists)
                top.children.push_back(
                    {3, tree_kind[kind], std::uint32_t(i), file.kinds[kind][i].name, {}});
        return top;
    };
    return {group("Sprites", sprites),
            group("Sounds", sounds),
            group("Backgrounds", backgrounds),
            group("Paths", paths),
            group("Scripts", scripts),
            group("Fonts", fonts),
            group("Time Lines", timelines),
            group("Objects", objects),
            group("Rooms", rooms),
            {3, 10, 0, "Game Information", {}},
            {3, 11, 0, "Global Game Settings", {}},
            {1, 13, 0, "Extension packages", {}}};
}

// --- objects, timelines and rooms, as the block's whole inflated contents (Resource::block)

struct Action
{
    int library = 1;
    int id = 0;
    int kind = 0;
    bool use_relative = false;
    bool question = false;
    bool use_apply_to = true;
    int exe_type = 1;
    std::string function;
    std::string code;
    std::vector<std::pair<int, std::string>> arguments; // kind, value (a resource by its slot)
    int who = -1;                                       // -1 self, -2 other, or an object's slot
    bool relative = false;
    bool negated = false;
};

struct Event
{
    int number; // the event's number; a collision's object slot; a moment's step
    std::vector<Action> actions;
};

inline std::string action_list(const std::vector<Action> &actions)
{
    std::string out = plain_u32(400) + plain_u32(static_cast<std::uint32_t>(actions.size()));
    for (const Action &a : actions) {
        out += plain_u32(440) + plain_u32(std::uint32_t(a.library)) +
               plain_u32(std::uint32_t(a.id)) + plain_u32(std::uint32_t(a.kind)) +
               plain_u32(a.use_relative) + plain_u32(a.question) + plain_u32(a.use_apply_to) +
               plain_u32(std::uint32_t(a.exe_type)) + plain_string(a.function) +
               plain_string(a.code) + plain_u32(std::uint32_t(a.arguments.size())) + plain_u32(8);
        for (std::size_t i = 0; i < 8; ++i)
            out += plain_u32(i < a.arguments.size() ? std::uint32_t(a.arguments[i].first) : 0);
        out += plain_u32(static_cast<std::uint32_t>(a.who)) + plain_u32(a.relative) + plain_u32(8);
        for (std::size_t i = 0; i < 8; ++i)
            out += plain_string(i < a.arguments.size() ? a.arguments[i].second : "");
        out += plain_u32(a.negated);
    }
    return out;
}

// An object: sprite, parent and mask by slot (-1 none); events[type] lists that type's events.
inline std::string object_block(const std::string &name, int sprite, int parent,
                                const std::array<std::vector<Event>, 12> &events)
{
    std::string out = plain_u32(1) + plain_string(name) + std::string(8, '\0') + plain_u32(430);
    out += plain_u32(static_cast<std::uint32_t>(sprite)) + plain_u32(1) + plain_u32(0) +
           plain_u32(static_cast<std::uint32_t>(-5)) + plain_u32(1) +
           plain_u32(static_cast<std::uint32_t>(parent)) +
           plain_u32(static_cast<std::uint32_t>(-1)) + plain_u32(11);
    for (const std::vector<Event> &type : events) {
        for (const Event &e : type)
            out += plain_u32(static_cast<std::uint32_t>(e.number)) + action_list(e.actions);
        out += plain_u32(static_cast<std::uint32_t>(-1));
    }
    return out;
}

inline std::string timeline_block(const std::string &name, const std::vector<Event> &moments)
{
    std::string out = plain_u32(1) + plain_string(name) + std::string(8, '\0') + plain_u32(500) +
                      plain_u32(static_cast<std::uint32_t>(moments.size()));
    for (const Event &m : moments)
        out += plain_u32(static_cast<std::uint32_t>(m.number)) + action_list(m.actions);
    return out;
}

// A room up to its creation code, and some of what follows.
inline std::string room_block(const std::string &name, const std::string &code)
{
    std::string out = plain_u32(1) + plain_string(name) + std::string(8, '\0') + plain_u32(541) +
                      plain_string("A caption");
    for (int i = 0; i < 9; ++i)
        out += plain_u32(640);
    return out + plain_string(code) + std::string(32, '\x03');
}

inline Written write(const File &file)
{
    Writer w;
    w.u32(1234321);
    w.u32(file.version);
    w.u32(4242);                    // game id
    w.out.bytes.append(16, '\x5A'); // GUID
    w.mark("settings");
    w.u32(file.version);
    w.block(std::string(40, '\x01'));
    w.mark("triggers");
    w.u32(800);
    w.u32(1);
    w.block("a trigger");
    w.f64();
    w.mark("constants");
    w.u32(800);
    w.u32(static_cast<std::uint32_t>(file.constants.size()));
    for (const auto &[name, value] : file.constants) {
        w.string(name);
        w.string(value);
    }
    w.f64();
    for (int kind = 0; kind < 9; ++kind) {
        w.mark(kind_key(kind));
        w.u32(800);
        w.u32(static_cast<std::uint32_t>(file.kinds[kind].size()));
        for (std::size_t i = 0; i < file.kinds[kind].size(); ++i) {
            const Resource &r = file.kinds[kind][i];
            w.mark(std::string(kind_key(kind)) + ' ' + std::to_string(i));
            std::string plain = plain_u32(r.exists ? 1 : 0);
            if (!r.block.empty()) {
                plain = r.block;
            } else if (r.exists) {
                plain += plain_string(r.name) + std::string(8, '\0');
                if (kind == scripts)
                    plain += plain_u32(800) + plain_string(r.code);
                else if (kind == objects)
                    plain = object_block(r.name, -1, -1, {});
                else if (kind == timelines)
                    plain = timeline_block(r.name, {});
                else if (kind == rooms)
                    plain = room_block(r.name, "");
                else
                    plain += std::string(64, '\x07'); // the rest of the resource
            }
            w.block(plain);
        }
    }
    w.mark("after resources");
    w.u32(100001);   // last instance id
    w.u32(10000001); // last tile id
    w.mark("included files");
    w.u32(800);
    w.u32(1);
    w.block("an included file");
    w.mark("extensions");
    w.u32(700);
    w.u32(1);
    w.string("Some Extension");
    w.mark("game information");
    w.u32(800);
    w.block("{\\rtf1 information}");
    w.mark("library creation code");
    w.u32(500);
    w.u32(1);
    w.string("// library code");
    w.mark("room order");
    w.u32(700);
    w.u32(static_cast<std::uint32_t>(file.kinds[rooms].size()));
    for (std::size_t i = 0; i < file.kinds[rooms].size(); ++i)
        w.u32(static_cast<std::uint32_t>(i));
    w.mark("tree");
    for (const Node &top : file.tree.empty() ? default_tree(file) : file.tree)
        node(w, top);
    return w.out;
}

} // namespace gm8_writer
