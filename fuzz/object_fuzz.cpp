// Fuzzes the object and timeline readers on any bytes: the first byte picks the reader (a
// Studio .object.gmx or .timeline.gmx, a GameMaker 8 object block, a GameMaker 8 timeline
// block), the rest is its input. Checks what the command line and the object tab rely on: an
// error is one line naming the object, a model gives a name to every event and GML to every
// action and event, and reading the same bytes again gives the same answer.

#include "project/libactions.h"
#include "project/object.h"
#include "project/objectgml.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tessavo::project;

namespace {

[[noreturn]] void fail(const char *what, const std::string &detail)
{
    std::fprintf(stderr, "object_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

const Project &game()
{
    static const Project project = [] {
        Project p;
        p.format = Format::gm81;
        p.slot_names.assign(std::size_t(Kind::room) + 1, {});
        p.slot_names[std::size_t(Kind::object)] = {"obj_a", "", "obj_c"};
        p.slot_names[std::size_t(Kind::sprite)] = {"spr_a"};
        return p;
    }();
    return project;
}

ObjectRead read(std::string_view bytes)
{
    const char reader = bytes.empty() ? 'S' : bytes[0];
    if (!bytes.empty())
        bytes.remove_prefix(1);
    if (reader == 'S')
        return read_studio_object(bytes, "obj", "fuzz");
    return read_gm8_object_body(bytes, reader == 'T', "obj", game(), "fuzz");
}

std::string summary(const ObjectRead &read)
{
    if (!read.object)
        return read.error;
    std::string text;
    for (const Event &event : read.object->events) {
        const std::string name = event_name(event);
        if (name.empty())
            fail("an event without a name", std::to_string(event.type));
        text += name + '\n';
        const EventGml gml = event_gml(event);
        if (gml.spans.size() != event.actions.size())
            fail("GML spans out of step with the actions", name);
        for (const LibAction &action : event.actions) {
            const std::string one = action_gml(action);
            if (one.empty() || one.back() != '\n')
                fail("an action's GML that does not end its line", action_title(action));
            text += action_column(action) + '\t' + action_title(action) + '\n';
        }
        text += gml.text;
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const ObjectRead first = read(bytes);
    if (!first.object &&
        (!first.error.starts_with("fuzz: ") || first.error.find('\n') != std::string::npos))
        fail("an error that is not one line about the object", first.error);
    if (summary(read(bytes)) != summary(first))
        fail("a second reading differs", summary(first));
    return 0;
}
