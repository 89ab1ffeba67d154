// GameMaker: Studio keeps an object as XML it writes itself, and a project under version control
// shows every byte it changes. So the writer keeps the file as read and patches it: the bytes of
// each event and action are found by a scan of the tags (the file was already read whole by the
// object reader, so it is well-formed), unchanged ones are copied, and only the changed ones are
// written, in the layout GameMaker uses for them.

#include "objectwrite.h"

#include "files.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <new>
#include <system_error>
#include <tuple>

namespace tessavo::project {

namespace {

constexpr std::size_t npos = std::string::npos;

// --- The tags of the file

struct Element
{
    std::string name;
    std::size_t begin = 0;       // its '<'
    std::size_t open_end = 0;    // behind the start tag's '>'
    std::size_t close_begin = 0; // the end tag's '<' (open_end for an empty element)
    std::size_t end = 0;         // behind the end tag's '>'
    bool empty = false;          // <name/>
    std::vector<std::size_t> children;
};

class TagScan
{
public:
    explicit TagScan(std::string_view text) : text_(text) {}

    // False when the tags do not nest; `elements_[0]` is the root after success.
    bool run()
    {
        std::vector<std::size_t> open;
        std::size_t pos = 0;
        while ((pos = text_.find('<', pos)) != npos) {
            if (text_.compare(pos, 4, "<!--") == 0) {
                pos = skip_to(pos, "-->");
            } else if (text_.compare(pos, 9, "<![CDATA[") == 0) {
                pos = skip_to(pos, "]]>");
            } else if (text_.compare(pos, 2, "<?") == 0) {
                pos = skip_to(pos, "?>");
            } else if (text_.compare(pos, 2, "<!") == 0) {
                pos = skip_to(pos, ">");
            } else if (text_.compare(pos, 2, "</") == 0) {
                const std::size_t close = text_.find('>', pos);
                if (close == npos || open.empty())
                    return false;
                Element &element = elements_[open.back()];
                std::string_view name = text_.substr(pos + 2, close - pos - 2);
                while (!name.empty() && (name.back() == ' ' || name.back() == '\t' ||
                                         name.back() == '\r' || name.back() == '\n'))
                    name.remove_suffix(1);
                if (name != element.name)
                    return false;
                element.close_begin = pos;
                element.end = close + 1;
                open.pop_back();
                pos = close + 1;
            } else {
                const std::size_t close = tag_end(pos);
                if (close == npos)
                    return false;
                Element element;
                std::size_t n = pos + 1;
                while (n < close && text_[n] != ' ' && text_[n] != '\t' && text_[n] != '\r' &&
                       text_[n] != '\n' && text_[n] != '/' && text_[n] != '>')
                    ++n;
                element.name = std::string(text_.substr(pos + 1, n - pos - 1));
                element.begin = pos;
                element.open_end = close + 1;
                element.empty = text_[close - 1] == '/';
                if (element.empty)
                    element.close_begin = element.end = close + 1;
                const std::size_t index = elements_.size();
                if (!open.empty())
                    elements_[open.back()].children.push_back(index);
                else if (index != 0)
                    return false; // a second root
                elements_.push_back(std::move(element));
                if (!elements_.back().empty)
                    open.push_back(index);
                pos = close + 1;
            }
            if (pos == npos)
                return false;
        }
        return open.empty() && !elements_.empty();
    }

    const Element &at(std::size_t index) const { return elements_[index]; }
    std::size_t size() const { return elements_.size(); }

    std::vector<std::size_t> children(std::size_t index, std::string_view name) const
    {
        std::vector<std::size_t> found;
        for (std::size_t child : elements_[index].children)
            if (elements_[child].name == name)
                found.push_back(child);
        return found;
    }

    std::optional<std::size_t> child(std::size_t index, std::string_view name) const
    {
        for (std::size_t c : elements_[index].children)
            if (elements_[c].name == name)
                return c;
        return std::nullopt;
    }

private:
    std::size_t skip_to(std::size_t pos, std::string_view end) const
    {
        const std::size_t found = text_.find(end, pos);
        return found == npos ? npos : found + end.size();
    }

    // The '>' of the start tag at `pos`, past quoted attribute values.
    std::size_t tag_end(std::size_t pos) const
    {
        char quote = 0;
        for (std::size_t i = pos + 1; i < text_.size(); ++i) {
            const char c = text_[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return i;
            }
        }
        return npos;
    }

    std::string_view text_;
    std::vector<Element> elements_;
};

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::size_t line_end_length(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return 0;
    if (text[pos] == '\n')
        return 1;
    if (text[pos] == '\r')
        return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
    return 0;
}

std::size_t line_start(std::string_view text, std::size_t pos)
{
    while (pos > 0 && is_blank(text[pos - 1]))
        --pos;
    return pos;
}

bool at_line_start(std::string_view text, std::size_t pos)
{
    return pos == 0 || text[pos - 1] == '\n' || text[pos - 1] == '\r';
}

Place line_place(std::string_view text, const Element &element)
{
    const std::size_t begin = line_start(text, element.begin);
    std::size_t end = element.end;
    while (end < text.size() && is_blank(text[end]))
        ++end;
    const std::size_t eol = line_end_length(text, end);
    if (at_line_start(text, begin) && eol)
        return {begin, end + eol, true};
    return {element.begin, element.end, false};
}

std::string indent_of(std::string_view text, const Element &element, const std::string &fallback)
{
    const std::size_t begin = line_start(text, element.begin);
    if (!at_line_start(text, begin))
        return fallback;
    return std::string(text.substr(begin, element.begin - begin));
}

// The start of the line of the end tag, when only blanks precede it there.
std::size_t end_line(std::string_view text, const Element &element)
{
    if (element.empty)
        return npos;
    const std::size_t begin = line_start(text, element.close_begin);
    return at_line_start(text, begin) ? begin : element.close_begin;
}

struct EventKey
{
    int type = 0;
    int number = 0;
    std::string collision;
    bool operator<(const EventKey &o) const
    {
        return std::tie(type, number, collision) < std::tie(o.type, o.number, o.collision);
    }
    bool operator==(const EventKey &o) const
    {
        return type == o.type && number == o.number && collision == o.collision;
    }
};

EventKey key_of(const Event &event)
{
    return {event.type, event.type == event_type::collision ? 0 : event.number, event.collision};
}

int attribute_int(std::string_view tag, std::string_view name, bool &found)
{
    found = false;
    const std::string pattern = std::string(name) + "=";
    std::size_t at = 0;
    while ((at = tag.find(pattern, at)) != npos) {
        if (at > 0 && !is_blank(tag[at - 1]) && tag[at - 1] != '\n' && tag[at - 1] != '\r') {
            ++at;
            continue;
        }
        const std::size_t value = at + pattern.size();
        if (value >= tag.size() || (tag[value] != '"' && tag[value] != '\''))
            return 0;
        const std::size_t close = tag.find(tag[value], value + 1);
        if (close == npos)
            return 0;
        std::string_view digits = tag.substr(value + 1, close - value - 1);
        while (!digits.empty() && is_blank(digits.front()))
            digits.remove_prefix(1);
        while (!digits.empty() && is_blank(digits.back()))
            digits.remove_suffix(1);
        int number = 0;
        const auto [ptr, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        found = error == std::errc() && ptr == digits.data() + digits.size();
        return number;
    }
    return 0;
}

std::string escaped(std::string_view text, const Escaping &escaping, bool attribute = false)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += escaping.greater ? "&gt;" : ">";
            break;
        case '"':
            out += attribute || escaping.quotes ? "&quot;" : "\"";
            break;
        case '\'':
            out += escaping.quotes && !attribute ? "&apos;" : "'";
            break;
        default:
            out += c;
        }
    }
    return out;
}

const char *flag(bool on)
{
    return on ? "-1" : "0";
}

// The child holding an argument's value, by its kind.
const char *value_element(int kind)
{
    switch (kind) {
    case argument_kind::sprite:
        return "sprite";
    case argument_kind::sound:
        return "sound";
    case argument_kind::background:
        return "background";
    case argument_kind::path:
        return "path";
    case argument_kind::script:
        return "script";
    case argument_kind::object:
        return "object";
    case argument_kind::room:
        return "room";
    case argument_kind::font:
        return "font";
    case argument_kind::timeline:
        return "timeline";
    default:
        return "string";
    }
}

std::string element_line(const std::string &indent, const char *name, std::string_view value,
                         const std::string &eol, const Escaping &escaping)
{
    return indent + '<' + name + '>' + escaped(value, escaping) + "</" + name + '>' + eol;
}

struct Edit
{
    std::size_t begin = 0, end = 0;
    std::string text;
};

std::string apply(const std::string &text, std::vector<Edit> edits)
{
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit &a, const Edit &b) { return a.begin < b.begin; });
    std::string out;
    out.reserve(text.size() + 256);
    std::size_t cursor = 0;
    for (const Edit &edit : edits) {
        if (edit.begin > cursor) {
            out.append(text, cursor, edit.begin - cursor);
            cursor = edit.begin;
        }
        out += edit.text;
        cursor = std::max(cursor, edit.end);
    }
    out.append(text, cursor, npos);
    return out;
}

std::string property_text(const GameObject &object, std::size_t which, const Escaping &escaping)
{
    auto resource = [&](const std::string &name) {
        return name.empty() ? std::string("&lt;undefined&gt;") : escaped(name, escaping);
    };
    switch (which) {
    case 0:
        return resource(object.sprite);
    case 1:
        return flag(object.solid);
    case 2:
        return flag(object.visible);
    case 3:
        return escaped(object.depth, escaping);
    case 4:
        return flag(object.persistent);
    case 5:
        return resource(object.parent);
    default:
        return resource(object.mask);
    }
}

const char *const property_names[] = {"spriteName", "solid",      "visible", "depth",
                                      "persistent", "parentName", "maskName"};

class SourceReader
{
public:
    SourceReader(ObjectSource &source, const TagScan &scan) : s_(source), scan_(scan) {}

    // Empty when all is well, else why the file cannot be written back.
    std::string run()
    {
        const std::string_view text = s_.text;
        const Element &root = scan_.at(0);
        std::vector<std::size_t> holders; // <event> (timeline: <entry>) in file order
        std::vector<EventKey> keys;
        if (s_.object.timeline) {
            s_.event_indent = "  ";
            for (const std::size_t entry : scan_.children(0, "entry")) {
                holders.push_back(entry);
                const auto step = scan_.child(entry, "step");
                int number = 0;
                if (step) {
                    std::string_view digits =
                        text.substr(scan_.at(*step).open_end,
                                    scan_.at(*step).close_begin - scan_.at(*step).open_end);
                    while (!digits.empty() && (is_blank(digits.front()) || digits.front() == '\n' ||
                                               digits.front() == '\r'))
                        digits.remove_prefix(1);
                    while (!digits.empty() && (is_blank(digits.back()) || digits.back() == '\n' ||
                                               digits.back() == '\r'))
                        digits.remove_suffix(1);
                    std::from_chars(digits.data(), digits.data() + digits.size(), number);
                }
                keys.push_back({event_type::moment, number, {}});
            }
            if (root.empty)
                s_.events_empty = Place{root.begin, root.end, false};
            else
                s_.events_end = end_line(text, root);
        } else {
            s_.event_indent = "    ";
            const std::vector<std::size_t> lists = scan_.children(0, "events");
            if (lists.size() > 1)
                return "it has more than one <events>";
            if (lists.empty()) {
                if (!s_.object.events.empty())
                    return "its events are not where they were read";
            } else {
                const Element &list = scan_.at(lists[0]);
                if (list.empty)
                    s_.events_empty = Place{list.begin, list.end, false};
                else
                    s_.events_end = end_line(text, list);
                for (const std::size_t event : scan_.children(lists[0], "event")) {
                    holders.push_back(event);
                    const Element &e = scan_.at(event);
                    const std::string_view tag = text.substr(e.begin, e.open_end - e.begin);
                    bool found = false;
                    EventKey key;
                    key.type = attribute_int(tag, "eventtype", found);
                    const auto pos = tag.find("ename=");
                    if (pos != npos && (is_blank(tag[pos - 1]) || tag[pos - 1] == '\n')) {
                        const char quote = tag[pos + 6];
                        const std::size_t close = tag.find(quote, pos + 7);
                        // The reader keeps the attribute's value unescaped.
                        key.collision = unescape(tag.substr(pos + 7, close - pos - 7));
                    } else {
                        key.number = attribute_int(tag, "enumb", found);
                    }
                    keys.push_back(std::move(key));
                }
            }
            for (std::size_t p = 0; p < 7; ++p) {
                const auto element = scan_.child(0, property_names[p]);
                if (element && !scan_.at(*element).empty)
                    s_.properties.push_back(
                        Place{scan_.at(*element).open_end, scan_.at(*element).close_begin, false});
                else
                    s_.properties.push_back(std::nullopt);
            }
        }
        if (!holders.empty())
            s_.event_indent = indent_of(text, scan_.at(holders[0]), s_.event_indent);
        // Each event of the model is the k-th of the file's events with its key.
        std::map<EventKey, std::vector<std::size_t>> by_key;
        for (std::size_t i = 0; i < holders.size(); ++i)
            by_key[keys[i]].push_back(i);
        std::map<EventKey, std::size_t> used;
        for (const Event &event : s_.object.events) {
            const EventKey key = key_of(event);
            auto &list = by_key[key];
            std::size_t &k = used[key];
            if (k >= list.size())
                return "the event " + event_name(event) + " is not where it was read";
            const std::size_t holder = holders[list[k++]];
            EventPlace place = event_place(holder);
            if (place.actions.size() != event.actions.size())
                return "the actions of " + event_name(event) + " are not where they were read";
            s_.events.push_back(std::move(place));
        }
        return {};
    }

private:
    static std::string unescape(std::string_view text)
    {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '&') {
                out += text[i];
                continue;
            }
            static const std::pair<std::string_view, char> names[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool done = false;
            for (const auto &[name, c] : names)
                if (text.compare(i, name.size(), name) == 0) {
                    out += c;
                    i += name.size() - 1;
                    done = true;
                    break;
                }
            if (!done)
                out += '&';
        }
        return out;
    }

    EventPlace event_place(std::size_t holder) const
    {
        const std::string_view text = s_.text;
        EventPlace place;
        const Element &element = scan_.at(holder);
        place.element = line_place(text, element);
        place.indent = indent_of(text, element, s_.event_indent);
        std::vector<std::size_t> lists;
        if (s_.object.timeline)
            lists = scan_.children(holder, "event");
        else
            lists.push_back(holder);
        for (const std::size_t list : lists) {
            for (const std::size_t action : scan_.children(list, "action"))
                place.actions.push_back(line_place(text, scan_.at(action)));
            if (!scan_.at(list).empty)
                place.empty_insert = end_line(text, scan_.at(list));
        }
        return place;
    }

    ObjectSource &s_;
    const TagScan &scan_;
};

// Read from the text of the file's leaf elements.
Escaping detect_escaping(std::string_view text, const TagScan &scan)
{
    Escaping escaping;
    for (std::size_t i = 0; i < scan.size(); ++i) {
        const Element &e = scan.at(i);
        if (e.empty || !e.children.empty())
            continue;
        const std::string_view inside = text.substr(e.open_end, e.close_begin - e.open_end);
        if (inside.find('>') != npos)
            escaping.greater = false;
        if (inside.find("&quot;") != npos || inside.find("&apos;") != npos)
            escaping.quotes = true;
    }
    return escaping;
}

std::string detect_eol(std::string_view text)
{
    const std::size_t lf = text.find('\n');
    return lf != npos && lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

// The edits that turn the actions `before` (at `places`) into `after`: a longest common run of
// equal actions keeps its bytes, the rest is removed or written. The equal actions at either end
// are taken off first, so that an edit in a long event compares only what lies between.
void action_edits(const std::vector<LibAction> &before, const EventPlace &place,
                  const std::vector<LibAction> &after, const std::string &indent,
                  const std::string &eol, const Escaping &escaping, std::vector<Edit> &edits)
{
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && same_action(before[head], after[head]))
        ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           same_action(before[before.size() - 1 - tail], after[after.size() - 1 - tail]))
        ++tail;
    const std::size_t n = before.size() - head - tail, m = after.size() - head - tail;
    // Beyond this the middle is rewritten whole rather than compared.
    constexpr std::size_t most_cells = std::size_t(1) << 22;
    const bool compare = n && m && (n + 1) * (m + 1) <= most_cells;
    std::vector<std::vector<std::uint32_t>> common(
        compare ? n + 1 : 0, std::vector<std::uint32_t>(compare ? m + 1 : 0, 0));
    auto same = [&](std::size_t i, std::size_t j) {
        return compare && same_action(before[head + i], after[head + j]);
    };
    for (std::size_t i = compare ? n : 0; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = same(i, j) ? common[i + 1][j + 1] + 1
                                      : std::max(common[i + 1][j], common[i][j + 1]);
    std::size_t at = head > 0          ? place.actions[head - 1].end
                     : !before.empty() ? place.actions[0].begin
                                       : place.empty_insert;
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && same(i, j)) {
            at = place.actions[head + i].end;
            ++i;
            ++j;
        } else if (i < n && (j == m || !compare || common[i + 1][j] >= common[i][j + 1])) {
            const Place &old = place.actions[head + i];
            edits.push_back({old.begin, old.end, {}});
            at = old.end;
            ++i;
        } else {
            edits.push_back({at, at, action_element(after[head + j], indent, eol, escaping)});
            ++j;
        }
    }
}

} // namespace

bool same_action(const LibAction &a, const LibAction &b)
{
    if (std::tie(a.library, a.id, a.kind, a.use_relative, a.question, a.use_apply_to, a.exe_type,
                 a.function, a.code, a.who, a.relative, a.negated) !=
            std::tie(b.library, b.id, b.kind, b.use_relative, b.question, b.use_apply_to,
                     b.exe_type, b.function, b.code, b.who, b.relative, b.negated) ||
        a.arguments.size() != b.arguments.size())
        return false;
    for (std::size_t i = 0; i < a.arguments.size(); ++i)
        if (a.arguments[i].kind != b.arguments[i].kind ||
            a.arguments[i].value != b.arguments[i].value)
            return false;
    return true;
}

std::string action_element(const LibAction &action, const std::string &indent,
                           const std::string &eol, const Escaping &escaping)
{
    const std::string in = indent + "  ";
    std::string out = indent + "<action>" + eol;
    out += element_line(in, "libid", std::to_string(action.library), eol, escaping);
    out += element_line(in, "id", std::to_string(action.id), eol, escaping);
    out += element_line(in, "kind", std::to_string(action.kind), eol, escaping);
    out += element_line(in, "userelative", flag(action.use_relative), eol, escaping);
    out += element_line(in, "isquestion", flag(action.question), eol, escaping);
    out += element_line(in, "useapplyto", flag(action.use_apply_to), eol, escaping);
    out += element_line(in, "exetype", std::to_string(action.exe_type), eol, escaping);
    out += element_line(in, "functionname", action.function, eol, escaping);
    out += element_line(in, "codestring", action.code, eol, escaping);
    out += element_line(in, "whoName", action.who, eol, escaping);
    out += element_line(in, "relative", flag(action.relative), eol, escaping);
    out += element_line(in, "isnot", flag(action.negated), eol, escaping);
    if (!action.arguments.empty()) {
        const std::string in2 = in + "  ", in3 = in2 + "  ";
        out += in + "<arguments>" + eol;
        for (const Argument &argument : action.arguments) {
            out += in2 + "<argument>" + eol;
            out += element_line(in3, "kind", std::to_string(argument.kind), eol, escaping);
            out += element_line(in3, value_element(argument.kind), argument.value, eol, escaping);
            out += in2 + "</argument>" + eol;
        }
        out += in + "</arguments>" + eol;
    }
    return out + indent + "</action>" + eol;
}

std::string event_element(const Event &event, bool timeline, const std::string &indent,
                          const std::string &eol, const Escaping &escaping)
{
    std::string actions;
    const std::string in = indent + "  ";
    for (const LibAction &action : event.actions)
        actions += action_element(action, timeline ? in + "  " : in, eol, escaping);
    if (timeline) {
        std::string out = indent + "<entry>" + eol;
        out += element_line(in, "step", std::to_string(event.number), eol, escaping);
        out += actions.empty() ? in + "<event/>" + eol
                               : in + "<event>" + eol + actions + in + "</event>" + eol;
        return out + indent + "</entry>" + eol;
    }
    std::string tag = indent + "<event eventtype=\"" + std::to_string(event.type) + "\"";
    if (event.type == event_type::collision)
        tag += " ename=\"" + escaped(event.collision, escaping, true) + "\"";
    else
        tag += " enumb=\"" + std::to_string(event.number) + "\"";
    if (actions.empty())
        return tag + "/>" + eol;
    return tag + ">" + eol + actions + indent + "</event>" + eol;
}

SourceRead read_object_source(std::string text, const std::string &name, const std::string &shown)
{
    try {
        ObjectRead read = read_studio_object(text, name, shown);
        if (!read.object)
            return {std::nullopt, read.error};
        TagScan scan(text);
        if (!scan.run())
            return {std::nullopt, shown + ": cannot be written back: its tags do not nest"};
        ObjectSource source;
        source.object = std::move(*read.object);
        source.eol = detect_eol(text);
        source.escaping = detect_escaping(text, scan);
        source.text = std::move(text);
        const std::string why = SourceReader(source, scan).run();
        if (!why.empty())
            return {std::nullopt, shown + ": cannot be written back: " + why};
        return {std::move(source), {}};
    } catch (const std::bad_alloc &) {
        return {std::nullopt, shown + ": not enough memory to read it"};
    }
}

SourceRead read_object_source_file(const std::filesystem::path &file)
{
    std::string error;
    std::optional<std::string> bytes = read_object_bytes(file, error);
    if (!bytes)
        return {std::nullopt, error};
    return read_object_source(std::move(*bytes), object_name_of_file(file), display(file));
}

std::string write_object(const ObjectSource &source, const GameObject &edited)
{
    const GameObject &read = source.object;
    const bool timeline = read.timeline;
    std::vector<Edit> edits;
    if (!timeline)
        for (std::size_t p = 0; p < source.properties.size(); ++p)
            if (source.properties[p] && property_text(edited, p, source.escaping) !=
                                            property_text(read, p, source.escaping))
                edits.push_back({source.properties[p]->begin, source.properties[p]->end,
                                 property_text(edited, p, source.escaping)});

    // Match the edited events to those read, the k-th of a key with the k-th.
    std::map<EventKey, std::vector<std::size_t>> by_key;
    for (std::size_t i = 0; i < read.events.size(); ++i)
        by_key[key_of(read.events[i])].push_back(i);
    std::map<EventKey, std::size_t> used;
    std::vector<bool> kept(read.events.size(), false);
    std::vector<std::size_t> fresh; // edited events that are new
    for (std::size_t e = 0; e < edited.events.size(); ++e) {
        const Event &event = edited.events[e];
        const EventKey key = key_of(event);
        const auto &list = by_key[key];
        std::size_t &k = used[key];
        if (k >= list.size()) {
            fresh.push_back(e);
            continue;
        }
        const std::size_t r = list[k++];
        kept[r] = true;
        const EventPlace &place = source.events[r];
        const std::vector<LibAction> &before = read.events[r].actions;
        const bool same =
            before.size() == event.actions.size() &&
            std::equal(before.begin(), before.end(), event.actions.begin(),
                       [](const LibAction &a, const LibAction &b) { return same_action(a, b); });
        if (same)
            continue;
        const std::string indent = place.indent + (timeline ? "    " : "  ");
        // GameMaker's writer closes an element without children in its start tag.
        if ((before.empty() && place.empty_insert == npos) || event.actions.empty()) {
            edits.push_back(
                {place.element.begin, place.element.end,
                 event_element(event, timeline, place.indent, source.eol, source.escaping)});
            continue;
        }
        action_edits(before, place, event.actions, indent, source.eol, source.escaping, edits);
    }
    for (std::size_t r = 0; r < read.events.size(); ++r)
        if (!kept[r])
            edits.push_back({source.events[r].element.begin, source.events[r].element.end, {}});

    // New events: behind the last of the same type, else before the first of a later type.
    std::string at_end;
    for (const std::size_t e : fresh) {
        const Event &event = edited.events[e];
        std::size_t last_same = npos, first_later = npos;
        for (std::size_t r = 0; r < read.events.size(); ++r) {
            const Event &other = read.events[r];
            const Place &place = source.events[r].element;
            const bool same_kind =
                timeline ? other.number < event.number : other.type == event.type;
            const bool later = timeline ? other.number > event.number : other.type > event.type;
            if (same_kind && (last_same == npos || place.end > last_same))
                last_same = place.end;
            if (later && (first_later == npos || place.begin < first_later))
                first_later = place.begin;
        }
        // An object's behind the last of its type; a timeline's moment before the next later.
        const std::size_t at =
            first_later != npos && (timeline || last_same == npos) ? first_later : last_same;
        const std::string text =
            event_element(event, timeline, source.event_indent, source.eol, source.escaping);
        if (at != npos)
            edits.push_back({at, at, text});
        else
            at_end += text;
    }
    if (!at_end.empty()) {
        if (source.events_end != npos) {
            edits.push_back({source.events_end, source.events_end, at_end});
        } else if (source.events_empty) {
            const Place &place = *source.events_empty;
            const std::size_t begin = line_start(source.text, place.begin);
            const std::string indent = at_line_start(source.text, begin)
                                           ? source.text.substr(begin, place.begin - begin)
                                           : std::string(timeline ? "" : "  ");
            const char *name = timeline ? "timeline" : "events";
            edits.push_back(
                {place.begin, place.end,
                 std::string("<") + name + ">" + source.eol + at_end + indent + "</" + name + ">"});
        }
    }
    return apply(source.text, std::move(edits));
}

// --- Before a write

namespace {

std::uint64_t fnv1a(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

FileStamp stamp_of(const std::filesystem::path &file, std::string_view bytes)
{
    FileStamp stamp;
    std::error_code failed;
    stamp.exists = std::filesystem::exists(file, failed);
    stamp.size = bytes.size();
    stamp.time = std::filesystem::last_write_time(file, failed);
    stamp.hash = fnv1a(bytes);
    return stamp;
}

bool changed_on_disk(const FileStamp &read, const std::filesystem::path &file)
{
    std::error_code failed;
    const bool exists = std::filesystem::exists(file, failed);
    if (failed)
        return true;
    if (!exists || !read.exists)
        return exists != read.exists;
    const std::uintmax_t size = std::filesystem::file_size(file, failed);
    if (failed || size != read.size)
        return true;
    std::string error;
    try {
        const std::optional<std::string> bytes = read_file(file, max_file_bytes, error);
        return !bytes || fnv1a(*bytes) != read.hash;
    } catch (const std::bad_alloc &) {
        return true;
    }
}

std::filesystem::path backup_folder(const std::filesystem::path &project_file)
{
    return project_file.parent_path() / "BACKUPS";
}

Backup back_up(const std::filesystem::path &file, const std::filesystem::path &folder, int keep)
{
    Backup backup;
    keep = std::max(keep, 1);
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed) {
        backup.error = "cannot make the folder " + display(folder) + ": " + failed.message();
        return backup;
    }
    const std::string name = display(file.filename());
    std::vector<unsigned long long> numbers;
    for (std::filesystem::directory_iterator it(folder, failed), end; !failed && it != end;
         it.increment(failed)) {
        const std::string entry = display(it->path().filename());
        if (entry.size() <= name.size() + 1 || entry.compare(0, name.size(), name) != 0 ||
            entry[name.size()] != '.')
            continue;
        const std::string_view digits = std::string_view(entry).substr(name.size() + 1);
        unsigned long long n = 0;
        const auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (error == std::errc() && ptr == digits.data() + digits.size())
            numbers.push_back(n);
    }
    if (failed) {
        backup.error = "cannot list " + display(folder) + ": " + failed.message();
        return backup;
    }
    std::sort(numbers.begin(), numbers.end());
    const unsigned long long next = numbers.empty() ? 1 : numbers.back() + 1;
    const std::filesystem::path copy = folder / (name + "." + std::to_string(next));
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::none, failed);
    if (failed) {
        backup.error =
            "cannot copy " + display(file) + " to " + display(copy) + ": " + failed.message();
        return backup;
    }
    backup.copy = copy;
    numbers.push_back(next);
    const std::size_t remove = numbers.size() > std::size_t(keep) ? numbers.size() - keep : 0;
    for (std::size_t i = 0; i < remove; ++i)
        std::filesystem::remove(folder / (name + "." + std::to_string(numbers[i])), failed);
    return backup;
}

} // namespace tessavo::project
