// GameMaker 8.0 (.gmk, version 800) and 8.1 (.gm81, version 810): one little-endian file of
// length-prefixed parts, each resource a zlib block of its own, and the resource tree at the end.
// Only the names, the constants, the scripts' code and the tree are read; everything else is
// passed over by its length. Every length is weighed against the bytes that are left before
// anything is read or allocated for it, so a damaged file ends in a message, never in a crash, a
// huge allocation or an endless read.

#include "files.h"
#include "project.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

namespace tessavo::project {

namespace {

constexpr std::uint32_t magic = 1234321;
// No script is this long; a block that inflates beyond it is damaged (or a zlib bomb).
constexpr std::size_t max_inflated = std::size_t(64) << 20;
// ... nor the code of all scripts together.
constexpr std::size_t max_code_total = std::size_t(512) << 20;
// The tree's folders are written by hand in GameMaker's window; deeper than this is damage.
constexpr int max_tree_depth = 200;

// Internal only: read_gm8_bytes turns it into Opened::error.
struct Damaged
{
    std::string message;
};

} // namespace

// Windows-1252 to UTF-8: GameMaker 8.0 wrote the system's code page, and the Western one is by
// far the most common. The five bytes it leaves undefined keep their C1 code points.
std::string from_windows_1252(std::string_view bytes)
{
    static constexpr std::array<std::uint16_t, 32> high = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string text;
    text.reserve(bytes.size());
    for (unsigned char c : bytes) {
        const std::uint32_t point = c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c;
        if (point < 0x80) {
            text += static_cast<char>(point);
        } else if (point < 0x800) {
            text += static_cast<char>(0xC0 | (point >> 6));
            text += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | (point >> 12));
            text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    return text;
}

namespace {

std::uint32_t little_u32(const char *at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(at);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

// Inflates a block as far as it is read, so a sprite's block gives its name without its pixels.
class Inflater
{
public:
    explicit Inflater(std::string_view compressed)
    {
        stream_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
        stream_.avail_in = static_cast<uInt>(compressed.size());
        if (inflateInit(&stream_) != Z_OK)
            throw std::bad_alloc();
    }
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    // Inflates until `size` bytes are out; false when the data ends first (why: problem()).
    bool reach(std::size_t size)
    {
        while (out_.size() < size && !ended_ && problem_.empty()) {
            if (size > max_inflated) {
                problem_ =
                    "it says it holds more than " + std::to_string(max_inflated >> 20) + " MB";
                break;
            }
            const std::size_t had = out_.size();
            // Grown by what is asked for, at most a MB at a time: memory follows what the data
            // really inflates to, not what a length claims.
            const std::size_t grow = std::min<std::size_t>(std::max<std::size_t>(size - had, 4096),
                                                           std::size_t(1) << 20);
            out_.resize(std::min(had + grow, max_inflated + 1));
            stream_.next_out = reinterpret_cast<Bytef *>(out_.data() + had);
            stream_.avail_out = static_cast<uInt>(out_.size() - had);
            const int result = inflate(&stream_, Z_NO_FLUSH);
            out_.resize(out_.size() - stream_.avail_out);
            if (result == Z_STREAM_END)
                ended_ = true;
            else if (result == Z_BUF_ERROR ||
                     (result == Z_OK && out_.size() == had && stream_.avail_in == 0))
                problem_ = "its zlib data ends before the stream does";
            else if (result != Z_OK)
                problem_ = std::string("its zlib data is damaged (") +
                           (stream_.msg ? stream_.msg : "zlib error " + std::to_string(result)) +
                           ")";
        }
        return out_.size() >= size;
    }
    const std::string &out() const { return out_; }
    const std::string &problem() const { return problem_; }
    bool ended() const { return ended_; }

private:
    z_stream stream_{};
    std::string out_;
    std::string problem_;
    bool ended_ = false;
};

class Reader
{
public:
    Reader(std::string_view bytes, const std::filesystem::path &shown)
        : bytes_(bytes), shown_(display(shown))
    {}

    Project read()
    {
        Project project;
        header(project);
        section("the settings");
        skip_u32();
        skip_block();
        section("the triggers");
        skip_u32();
        for (std::uint32_t i = 0, count = count_of(4); i < count; ++i)
            skip_block();
        skip(8);
        constants(project);
        for (std::size_t kind = 0; kind < kinds.size(); ++kind)
            resources(kind);
        after_resources();
        tree(project);
        project.slot_names.assign(std::size_t(Kind::room) + 1, {});
        for (std::size_t kind = 0; kind < kinds.size(); ++kind)
            for (const Slot &slot : slots_[kind])
                project.slot_names[std::size_t(kinds[kind].kind)].push_back(
                    slot.exists ? slot.name : std::string());
        // A slot the tree does not show is still a resource of the game.
        for (std::size_t kind = 0; kind < kinds.size(); ++kind)
            for (Slot &slot : slots_[kind])
                if (slot.exists && !slot.listed)
                    add(project, kind, slot, {}, "not in the resource tree");
        return project;
    }

private:
    struct KindInFile
    {
        const char *section; // as messages name it
        Kind kind;
        std::uint32_t tree_kind; // the number the resource tree gives this kind
    };
    // The order of the kinds in the file.
    static constexpr std::array<KindInFile, 9> kinds = {{
        {"the sounds", Kind::sound, 3},
        {"the sprites", Kind::sprite, 2},
        {"the backgrounds", Kind::background, 6},
        {"the paths", Kind::path, 8},
        {"the scripts", Kind::script, 7},
        {"the fonts", Kind::font, 9},
        {"the timelines", Kind::timeline, 12},
        {"the objects", Kind::object, 1},
        {"the rooms", Kind::room, 4},
    }};
    static constexpr std::size_t scripts = 4;

    struct Slot
    {
        bool exists = false;
        bool listed = false;
        std::string name;
        std::string code;
        std::string body; // objects and timelines: the block after the name and date
    };
    static constexpr std::size_t timelines = 6;
    static constexpr std::size_t objects = 7;
    static constexpr std::size_t rooms = 8;

    // --- places and errors

    void section(const char *name)
    {
        section_ = name;
        slot_.reset();
    }

    std::string place() const
    {
        std::string text = section_;
        if (slot_)
            text += ", slot " + std::to_string(*slot_) + ",";
        return text;
    }

    [[noreturn]] void fail(const std::string &what) const { throw Damaged{shown_ + ": " + what}; }

    [[noreturn]] void cut_short(std::size_t at, std::size_t wanted) const
    {
        fail("cut short in " + place() + " at byte " + std::to_string(at) + " (" +
             std::to_string(wanted) + " bytes wanted, " + std::to_string(bytes_.size() - at) +
             " left)");
    }

    // --- the file's own bytes

    void need(std::size_t size) const
    {
        if (size > bytes_.size() - at_)
            cut_short(at_, size);
    }

    std::uint32_t u32()
    {
        need(4);
        const std::uint32_t value = little_u32(bytes_.data() + at_);
        at_ += 4;
        return value;
    }

    void skip_u32() { u32(); }

    void skip(std::size_t size)
    {
        need(size);
        at_ += size;
    }

    // A count of things that take at least `each` bytes: more than the bytes left can hold is a
    // lie, said at once rather than after reading that many.
    std::uint32_t count_of(std::size_t each)
    {
        const std::size_t at = at_;
        const std::uint32_t count = u32();
        if (count > (bytes_.size() - at_) / each)
            fail("cut short in " + place() + " at byte " + std::to_string(at) + " (a count of " +
                 std::to_string(count) + ", " + std::to_string(bytes_.size() - at_) +
                 " bytes left)");
        return count;
    }

    std::string_view raw_string()
    {
        const std::size_t at = at_;
        const std::uint32_t size = u32();
        if (size > bytes_.size() - at_)
            fail("cut short in " + place() + " at byte " + std::to_string(at) + " (a text of " +
                 std::to_string(size) + " bytes, " + std::to_string(bytes_.size() - at_) +
                 " left)");
        const std::string_view text = bytes_.substr(at_, size);
        at_ += size;
        return text;
    }

    std::string text(std::string_view raw) const
    {
        return utf8_ ? std::string(raw) : from_windows_1252(raw);
    }

    std::string string() { return text(raw_string()); }

    // A block's compressed bytes; `start` is where its length stands.
    std::string_view block(std::size_t &start)
    {
        start = at_;
        const std::uint32_t size = u32();
        if (size > bytes_.size() - at_)
            fail("cut short in " + place() + " at byte " + std::to_string(start) + " (a block of " +
                 std::to_string(size) + " bytes, " + std::to_string(bytes_.size() - at_) +
                 " left)");
        const std::string_view data = bytes_.substr(at_, size);
        at_ += size;
        return data;
    }

    void skip_block()
    {
        std::size_t start = 0;
        block(start);
    }

    // --- inside a block

    class Inflated
    {
    public:
        Inflated(const Reader &reader, std::string_view data, std::size_t start)
            : reader_(reader), inflater_(data), start_(start)
        {}

        std::uint32_t u32()
        {
            need(4);
            const std::uint32_t value = little_u32(inflater_.out().data() + at_);
            at_ += 4;
            return value;
        }
        void skip(std::size_t size)
        {
            need(size);
            at_ += size;
        }
        // All the block holds from here: its events and actions, read when they are asked for.
        std::string rest()
        {
            inflater_.reach(max_inflated);
            if (!inflater_.problem().empty() || !inflater_.ended())
                reader_.fail(
                    "cut short in " + reader_.place() + " in the block at byte " +
                    std::to_string(start_) + " (" +
                    (inflater_.problem().empty()
                         ? "it inflates to more than " + std::to_string(max_inflated >> 20) + " MB"
                         : inflater_.problem()) +
                    ")");
            return inflater_.out().substr(std::min(at_, inflater_.out().size()));
        }
        std::string string()
        {
            const std::uint32_t size = u32();
            need(size);
            const std::string_view raw = std::string_view(inflater_.out()).substr(at_, size);
            at_ += size;
            return reader_.text(raw);
        }

    private:
        void need(std::size_t size)
        {
            if (size > max_inflated || !inflater_.reach(at_ + size))
                reader_.fail(
                    "cut short in " + reader_.place() + " in the block at byte " +
                    std::to_string(start_) + " (inflated byte " + std::to_string(at_) + ": " +
                    (inflater_.problem().empty() ? "its data ends there" : inflater_.problem()) +
                    ")");
        }

        const Reader &reader_;
        Inflater inflater_;
        std::size_t start_;
        std::size_t at_ = 0;
    };

    // --- the parts, in the file's order

    void header(Project &project)
    {
        section("the header");
        if (u32() != magic)
            fail("not a GameMaker file (no GameMaker signature at byte 0)");
        const std::uint32_t version = u32();
        if (version < 800)
            fail("GameMaker 7 files and older cannot be read (version " + std::to_string(version) +
                 " at byte 4): open and save it in GameMaker 8 first");
        if (version != 800 && version != 810)
            fail("version " + std::to_string(version) +
                 " at byte 4 is not one of GameMaker 8.0 (800) or 8.1 (810)");
        project.format = version == 800 ? Format::gm80 : Format::gm81;
        utf8_ = version == 810;
        skip(4 + 16); // game id, GUID
    }

    void constants(Project &project)
    {
        section("the constants");
        skip_u32();
        for (std::uint32_t i = 0, count = count_of(8); i < count; ++i) {
            Constant constant;
            constant.name = string();
            constant.value = string();
            project.constants.push_back(std::move(constant));
        }
        skip(8);
    }

    void resources(std::size_t kind)
    {
        section(kinds[kind].section);
        skip_u32();
        const std::uint32_t count = count_of(4);
        for (std::uint32_t index = 0; index < count; ++index) {
            slot_ = index;
            std::size_t start = 0;
            const std::string_view data = block(start);
            Inflated in(*this, data, start);
            Slot slot;
            slot.exists = in.u32() != 0;
            if (slot.exists) {
                slot.name = in.string();
                in.skip(8); // last changed
                if (kind == scripts) {
                    in.u32(); // the script's version
                    slot.code = in.string();
                    code_total_ += slot.code.size();
                    if (code_total_ > max_code_total)
                        fail("the scripts up to slot " + std::to_string(index) + " at byte " +
                             std::to_string(start) + " hold more than " +
                             std::to_string(max_code_total >> 20) + " MB of code");
                } else if (kind == objects || kind == timelines || kind == rooms) {
                    slot.body = in.rest();
                    code_total_ += slot.body.size();
                    if (code_total_ > max_code_total)
                        fail("the objects, timelines and rooms up to slot " +
                             std::to_string(index) + " at byte " + std::to_string(start) +
                             " hold more than " + std::to_string(max_code_total >> 20) + " MB");
                }
            }
            slots_[kind].push_back(std::move(slot));
        }
        slot_.reset();
    }

    void after_resources()
    {
        section("the instance and tile counters");
        skip(8);
        section("the included files");
        skip_u32();
        for (std::uint32_t i = 0, count = count_of(4); i < count; ++i)
            skip_block();
        section("the extensions");
        skip_u32();
        for (std::uint32_t i = 0, count = count_of(4); i < count; ++i)
            raw_string();
        section("the game information");
        skip_u32();
        skip_block();
        section("the library creation code");
        skip_u32();
        for (std::uint32_t i = 0, count = count_of(4); i < count; ++i)
            raw_string();
        section("the room order");
        skip_u32();
        skip(std::size_t(count_of(4)) * 4);
    }

    void tree(Project &project)
    {
        section("the resource tree");
        std::vector<std::string> folders;
        for (int top = 0; top < 12; ++top)
            node(project, folders, 0);
    }

    void node(Project &project, std::vector<std::string> &folders, int depth)
    {
        const std::size_t at = at_;
        if (depth > max_tree_depth)
            fail("the resource tree at byte " + std::to_string(at) + " is nested deeper than " +
                 std::to_string(max_tree_depth) + " folders");
        const std::uint32_t status = u32();
        const std::uint32_t tree_kind = u32();
        const std::uint32_t index = u32();
        std::string name = string();
        const std::uint32_t children = count_of(16);

        const bool folder = status == 2;
        if (folder)
            folders.push_back(std::move(name));
        if (status == 3)
            listed(project, tree_kind, index, folders, at);
        // A top group starts its kind's folders afresh; a resource's children (GameMaker never
        // writes any) stand in its folder.
        std::vector<std::string> below_top;
        std::vector<std::string> &inner = status == 1 ? below_top : folders;
        for (std::uint32_t child = 0; child < children; ++child)
            node(project, inner, depth + 1);
        if (folder)
            folders.pop_back();
    }

    void listed(Project &project, std::uint32_t tree_kind, std::uint32_t index,
                const std::vector<std::string> &folders, std::size_t at)
    {
        std::size_t kind = 0;
        while (kind < kinds.size() && kinds[kind].tree_kind != tree_kind)
            ++kind;
        if (kind == kinds.size())
            return; // game information, settings, extensions: not resources
        std::vector<Slot> &slots = slots_[kind];
        const std::string what = std::string(kind_name(kinds[kind].kind));
        if (index >= slots.size() || !slots[index].exists)
            fail("the resource tree at byte " + std::to_string(at) + " names " + what + " slot " +
                 std::to_string(index) + ", which the file does not hold");
        if (slots[index].listed)
            fail("the resource tree at byte " + std::to_string(at) + " names " + what + " slot " +
                 std::to_string(index) + " twice");
        slots[index].listed = true;
        add(project, kind, slots[index], folders, {});
    }

    void add(Project &project, std::size_t kind, Slot &slot,
             const std::vector<std::string> &folders, std::string note)
    {
        Resource resource;
        resource.kind = kinds[kind].kind;
        resource.name = slot.name;
        resource.folders = folders;
        resource.note = std::move(note);
        if (kind == scripts)
            resource.arguments = script_arguments(slot.code);
        project.resources.push_back(std::move(resource));
        project.code.push_back(std::move(slot.code));
        project.bodies.push_back(std::move(slot.body));
    }

    std::string_view bytes_;
    std::string shown_;
    std::size_t at_ = 0;
    bool utf8_ = false;
    const char *section_ = "the header";
    std::optional<std::uint32_t> slot_;
    std::array<std::vector<Slot>, kinds.size()> slots_;
    std::size_t code_total_ = 0;
};

} // namespace

Opened read_gm8_bytes(std::string_view bytes, const std::filesystem::path &shown)
{
    try {
        Opened opened;
        Project project = Reader(bytes, shown).read();
        project.file = shown;
        project.folder = shown.parent_path();
        opened.project = std::move(project);
        return opened;
    } catch (const Damaged &damaged) {
        return {std::nullopt, damaged.message};
    } catch (const std::bad_alloc &) {
        return {std::nullopt, display(shown) + ": not enough memory to read it"};
    }
}

Opened read_gm8(const std::filesystem::path &file)
{
    std::string error;
    const auto bytes = read_file(file, max_file_bytes, error);
    if (!bytes)
        return {std::nullopt, error};
    return read_gm8_bytes(*bytes, file);
}

} // namespace tessavo::project
