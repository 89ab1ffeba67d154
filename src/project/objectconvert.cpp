// Both conversions keep what GameMaker runs. An event's actions nest (a question or a Repeat
// governs the next action or block, an Else pairs with the question before it), and each Execute
// Code action is compiled on its own; so code is cut into actions only where every Execute Code
// piece left compiles alone and the actions around it nest as the code's statements did, and
// actions become code only when the range holds whole blocks with what governs them.

#include "objectconvert.h"

#include "libactions.h"
#include "objectgml.h"

#include "actions/emit.h"
#include "actions/recognize.h"
#include "gml/parser.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <map>
#include <tuple>

namespace tessavo::project {

namespace {

using Role = ActionRole;

// An event's nesting as GameMaker runs it, one action at a time.
class Nesting
{
public:
    Nesting() { frames_.emplace_back(); }

    // False when the action cannot stand here.
    bool step(std::size_t index, const LibAction &action)
    {
        Frame &frame = frames_.back();
        switch (role_of(action)) {
        case Role::statement:
            if (frame.pending.empty())
                frame.open_ifs = 0;
            else
                complete(frame);
            return true;
        case Role::question:
        case Role::repeat:
            frame.pending.push_back({role_of(action), 0, index});
            return true;
        case Role::else_:
            if (!frame.pending.empty() || frame.open_ifs == 0)
                return false;
            frame.pending.push_back({Role::else_, frame.open_ifs - 1, index});
            frame.open_ifs = 0;
            return true;
        case Role::begin_block:
            frames_.push_back({{}, 0, index});
            return true;
        case Role::end_block:
            if (frames_.size() == 1 || !frame.pending.empty())
                return false;
            frames_.pop_back();
            complete(frames_.back());
            return true;
        }
        return true;
    }

    // What the next action would be governed by: a question, a Repeat or an Else waits.
    bool governed() const { return !frames_.back().pending.empty(); }
    // Nothing waits and no block is open.
    bool closed() const { return frames_.size() == 1 && frames_.back().pending.empty(); }
    // The action that is still waiting: the innermost question or block left open.
    std::size_t open_at() const
    {
        const Frame &frame = frames_.back();
        return frame.pending.empty() ? frame.begin : frame.pending.front().index;
    }

private:
    struct Governor
    {
        Role role;
        int remaining = 0;
        std::size_t index = 0;
    };
    struct Frame
    {
        std::vector<Governor> pending;
        int open_ifs = 0;
        std::size_t begin = 0; // its Start Block
    };

    static void complete(Frame &frame)
    {
        int open = 0;
        for (const Governor &g : frame.pending) {
            if (g.role == Role::else_)
                open = g.remaining;
            else if (g.role == Role::question)
                ++open;
        }
        frame.pending.clear();
        frame.open_ifs = open;
    }

    std::vector<Frame> frames_;
};

bool applies_elsewhere(const LibAction &action)
{
    return action.use_apply_to && !action.who.empty() && action.who != "self";
}

bool faithful(const LibAction &action, std::string &why)
{
    // As GML the with takes in what the question governs; GameMaker runs that for self.
    const Role role = role_of(action);
    if ((role == Role::question || role == Role::repeat) && applies_elsewhere(action)) {
        why = "it applies to " + action.who + ", and as code what it governs would run for " +
              action.who + " too";
        return false;
    }
    if (is_code_action(action) || map_action(action))
        return true;
    // GameMaker sets argument_relative before calling a library function, which code cannot do.
    if (action.use_relative && action.relative) {
        why = "it is library action " + std::to_string(action.library) + "/" +
              std::to_string(action.id) +
              " run Relative, which its code cannot say (GameMaker sets argument_relative)";
        return false;
    }
    return true;
}

std::string with_line_ends(const std::string &text, const std::string &eol)
{
    if (eol == "\n")
        return text;
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += eol;
        else
            out += text[i];
    }
    return out;
}

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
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

// Whether `code` holds one of `words` as a word of its own, outside comments and strings.
bool has_word(std::string_view code, std::initializer_list<std::string_view> words)
{
    auto word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (std::size_t i = 0; i < code.size();) {
        const char c = code[i];
        if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            const std::size_t end = code.find_first_of("\r\n", i);
            i = end == std::string_view::npos ? code.size() : end;
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
            const std::size_t end = code.find("*/", i + 2);
            i = end == std::string_view::npos ? code.size() : end + 2;
        } else if (c == '"' || c == '\'') {
            const std::size_t end = code.find(c, i + 1);
            i = end == std::string_view::npos ? code.size() : end + 1;
        } else if (word_char(c)) {
            std::size_t end = i;
            while (end < code.size() && word_char(code[end]))
                ++end;
            const std::string_view word = code.substr(i, end - i);
            for (const std::string_view w : words)
                if (word == w)
                    return true;
            i = end;
        } else {
            ++i;
        }
    }
    return false;
}

bool ends_early(const LibAction &action)
{
    return action.kind == action_kind::exit ||
           (is_code_action(action) && has_word(action_code(action), {"exit", "return"}));
}

// --- To actions

struct Segment
{
    std::size_t begin = 0, end = 0;           // the bytes of the code it stands for
    std::size_t code_begin = 0, code_end = 0; // a code piece's own text (inside a collapsed block)
    std::optional<LibAction> action;          // a library action; nullopt for code
    bool in_block = false; // stood alone in a block under a question, which the GML wraps
};

bool clean(std::string_view code, gml::Dialect dialect)
{
    gml::CheckOptions options;
    options.dialect = dialect;
    options.max_errors = 1;
    return gml::check_gml(code, options).empty();
}

// One statement: what a question governs in the code is what it governs as an action.
bool one_statement(std::string_view code, gml::Dialect dialect)
{
    std::string probe = "if (0) ";
    probe += code;
    probe += "\nelse {}\n";
    return clean(probe, dialect);
}

// [begin, end) without the blank lines at either end.
void trim_lines(std::string_view code, std::size_t &begin, std::size_t &end)
{
    std::size_t first = begin;
    while (first < end) {
        std::size_t p = first;
        while (p < end && (code[p] == ' ' || code[p] == '\t'))
            ++p;
        const std::size_t eol = line_end_length(code, p);
        if (p < end && eol) {
            first = p + eol;
            continue;
        }
        break;
    }
    begin = std::min(first, end);
    // Behind the line end of the last line holding anything.
    std::size_t last = end;
    while (last > begin && blank(code[last - 1]))
        --last;
    if (last == begin) {
        end = begin;
        return;
    }
    std::size_t behind = last;
    while (behind < end && (code[behind] == ' ' || code[behind] == '\t'))
        ++behind;
    end = behind + line_end_length(code, behind);
}

bool has_text(std::string_view code, std::size_t begin, std::size_t end)
{
    for (std::size_t i = begin; i < end; ++i)
        if (!blank(code[i]))
            return true;
    return false;
}

// A code piece as GameMaker: Studio writes it; a "with (NAME) { ... }" around all of it, as the
// object's GML writes a code action that applies to NAME, becomes that again.
LibAction piece_action(const std::string &text, gml::Dialect dialect)
{
    static const std::string head = "with (";
    if (text.compare(0, head.size(), head) == 0) {
        const std::size_t close = text.find(") {", head.size());
        const std::size_t eol = close == std::string::npos ? close : close + 3;
        if (close != std::string::npos && line_end_length(text, eol) && text.size() > eol) {
            const std::string who = text.substr(head.size(), close - head.size());
            std::size_t end = text.size();
            while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r'))
                --end;
            const bool named = !who.empty() && std::all_of(who.begin(), who.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
            });
            if (named && end > 0 && text[end - 1] == '}') {
                const std::string body = text.substr(eol + line_end_length(text, eol),
                                                     end - 1 - eol - line_end_length(text, eol));
                if (clean(body, dialect) && has_text(body, 0, body.size())) {
                    LibAction action = code_action(body);
                    action.who = who;
                    return action;
                }
            }
        }
    }
    return code_action(text);
}

std::optional<LibAction> library_reading(const actions::Span &span)
{
    std::vector<const actions::Reading *> readings{&span.best};
    for (const actions::Reading &r : span.alternatives)
        readings.push_back(&r);
    for (const actions::Reading *r : readings) {
        if (!r->action)
            continue;
        std::optional<LibAction> element = library_action(*r->action, r->values);
        // "with (other) if ..." takes in what follows; a question applied to other does not.
        if (!element || ((element->question || element->kind == action_kind::repeat) &&
                         applies_elsewhere(*element)))
            continue;
        const std::optional<MappedAction> mapped = map_action(*element);
        if (mapped && actions::emit_gml(*mapped->action, mapped->values) ==
                          actions::emit_gml(*r->action, r->values))
            return element;
    }
    return std::nullopt;
}

class Splitter
{
public:
    Splitter(const std::string &code, gml::Dialect dialect) : code_(code), dialect_(dialect) {}

    std::vector<Segment> run()
    {
        cut();
        while (repair()) {
        }
        return std::move(segments_);
    }

private:
    void add_code(std::size_t begin, std::size_t end)
    {
        if (!has_text(code_, begin, end))
            return;
        Segment s;
        s.begin = begin;
        s.end = end;
        trim_lines(code_, begin, end);
        s.code_begin = begin;
        s.code_end = end;
        segments_.push_back(s);
    }

    void cut()
    {
        std::size_t at = 0;
        actions::Recognizer::catalog().scan(code_, [&](const actions::Span &span) {
            std::optional<LibAction> action = library_reading(span);
            if (!action)
                return true;
            add_code(at, span.begin);
            Segment s;
            s.begin = span.begin;
            s.end = std::max(span.end, span.next_line);
            s.action = std::move(action);
            segments_.push_back(std::move(s));
            at = segments_.back().end;
            return true;
        });
        add_code(at, code_.size());
    }

    // What the nesting sees of a segment: a code piece is a statement.
    const LibAction &seen(const Segment &s) const { return s.action ? *s.action : piece_; }

    // Whether a piece compiles alone (or, `single`, is one statement), remembered by its place.
    bool piece_ok(const Segment &s, bool single)
    {
        const auto key = std::make_tuple(s.code_begin, s.code_end, single);
        const auto found = checked_.find(key);
        if (found != checked_.end())
            return found->second;
        const std::string_view text =
            std::string_view(code_).substr(s.code_begin, s.code_end - s.code_begin);
        const bool ok = single ? one_statement(text, dialect_) : clean(text, dialect_);
        checked_.emplace(key, ok);
        return ok;
    }

    // Segments [a, b] as one piece of code.
    void merge(std::size_t a, std::size_t b)
    {
        Segment s;
        s.begin = segments_[a].begin;
        s.end = segments_[b].end;
        std::size_t begin = s.begin, end = s.end;
        trim_lines(code_, begin, end);
        s.code_begin = begin;
        s.code_end = end;
        segments_.erase(segments_.begin() + std::ptrdiff_t(a),
                        segments_.begin() + std::ptrdiff_t(b) + 1);
        segments_.insert(segments_.begin() + std::ptrdiff_t(a), s);
    }

    bool merge_with_neighbour(std::size_t i)
    {
        if (segments_.size() < 2)
            return false;
        if (i + 1 < segments_.size())
            merge(i, i + 1);
        else
            merge(i - 1, i);
        return true;
    }

    // Whether the object's GML writes braces around this action when a question governs it.
    static bool wrapped_when_governed(const LibAction &action)
    {
        if (role_of(action) != Role::statement)
            return false;
        if (is_code_action(action))
            return true;
        const std::string text = action_gml(action);
        return text.find('\n') + 1 < text.size();
    }

    // One fix, or false when there is nothing left to fix.
    bool repair()
    {
        Nesting nesting;
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            const bool governed = nesting.governed();
            // A block under a question around one action the object's GML would wrap anyway:
            // that action alone, as the GML came from it.
            if (governed && i + 2 < segments_.size() && segments_[i].action &&
                segments_[i].action->kind == action_kind::begin_block && segments_[i + 2].action &&
                segments_[i + 2].action->kind == action_kind::end_block &&
                wrapped_when_governed(seen(segments_[i + 1])) && !segments_[i + 1].in_block) {
                Segment inner = segments_[i + 1];
                inner.begin = segments_[i].begin;
                inner.end = segments_[i + 2].end;
                inner.in_block = true;
                segments_.erase(segments_.begin() + std::ptrdiff_t(i),
                                segments_.begin() + std::ptrdiff_t(i) + 3);
                segments_.insert(segments_.begin() + std::ptrdiff_t(i), inner);
                return true;
            }
            Segment &s = segments_[i];
            // An action of several lines right under a question is governed whole, as the GML
            // wraps it, where the code governed only its first statement: it stays code.
            if (governed && s.action && !s.in_block && wrapped_when_governed(*s.action)) {
                s.action.reset();
                s.code_begin = s.begin;
                s.code_end = s.end;
                trim_lines(code_, s.code_begin, s.code_end);
                return true;
            }
            if (!s.action) {
                if (!piece_ok(s, false))
                    return merge_with_neighbour(i);
                if (governed && !s.in_block && !piece_ok(s, true)) {
                    merge(i - 1, i); // the governor joins the code it governs
                    return true;
                }
            }
            if (!nesting.step(i, seen(segments_[i])))
                return fault(i);
        }
        if (!nesting.closed())
            return fault(nesting.open_at());
        return false;
    }

    // The action that breaks the nesting joins the code beside it.
    bool fault(std::size_t i)
    {
        if (i > 0 && !segments_[i - 1].action) {
            merge(i - 1, i);
            return true;
        }
        return merge_with_neighbour(i);
    }

    const std::string &code_;
    gml::Dialect dialect_;
    std::vector<Segment> segments_;
    LibAction piece_ = code_action({});
    std::map<std::tuple<std::size_t, std::size_t, bool>, bool> checked_;
};

int line_of(std::string_view code, std::size_t pos)
{
    int line = 1;
    for (std::size_t i = 0; i < pos && i < code.size(); ++i)
        if (code[i] == '\n' || (code[i] == '\r' && (i + 1 >= code.size() || code[i + 1] != '\n')))
            ++line;
    return line;
}

} // namespace

LibAction code_action(std::string code)
{
    LibAction action;
    action.library = 1;
    action.id = 603;
    action.kind = action_kind::code;
    action.use_apply_to = true;
    action.exe_type = 2;
    action.arguments.push_back({argument_kind::string, std::move(code)});
    return action;
}

std::optional<std::size_t> nesting_fault(const std::vector<LibAction> &actions)
{
    Nesting nesting;
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (!nesting.step(i, actions[i]))
            return i;
    if (!nesting.closed())
        return nesting.open_at();
    return std::nullopt;
}

CodeConversion to_code(const Event &event, std::size_t first, std::size_t count,
                       const std::string &eol)
{
    CodeConversion result;
    if (count == 0 || first > event.actions.size() || count > event.actions.size() - first) {
        result.error = "no such actions in " + event_name(event);
        return result;
    }
    if (count == 1 && is_code_action(event.actions[first])) {
        result.action = event.actions[first];
        result.unchanged = true;
        return result;
    }
    const auto from = event.actions.begin() + std::ptrdiff_t(first);
    Event part;
    part.type = event.type;
    part.number = event.number;
    part.collision = event.collision;
    part.actions.assign(from, from + std::ptrdiff_t(count));
    auto number = [&](std::size_t index) { return "action " + std::to_string(index + 1); };
    if (const auto fault = nesting_fault(part.actions)) {
        result.error = number(first + *fault) +
                       " is cut from what it belongs to (its question, block or Else): select "
                       "whole blocks with what governs them";
        return result;
    }
    Nesting before;
    for (std::size_t i = 0; i < first; ++i)
        before.step(i, event.actions[i]);
    if (before.governed()) {
        Nesting inside;
        for (std::size_t i = 0; i + 1 < count; ++i) {
            inside.step(i, part.actions[i]);
            if (inside.closed()) {
                result.error = "the action before the selection governs only " + number(first) +
                               " (and what it governs): as one code action it "
                               "would govern all of them";
                return result;
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::string why;
        if (!faithful(part.actions[i], why)) {
            result.error = number(first + i) + " cannot become code: " + why;
            return result;
        }
    }
    // Locals live for one code action, and exit ends only the code it stands in: joined, the
    // actions behind them would see the locals, or be ended too.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const LibAction &a = part.actions[i];
        if (is_code_action(a) && has_word(action_code(a), {"var"})) {
            result.error = number(first + i) + " declares local variables (var), which the "
                                               "actions behind it would then see";
            return result;
        }
        if (is_code_action(a) && ends_early(a)) {
            result.error = number(first + i) + " holds an exit, which would then end the "
                                               "actions behind it too";
            return result;
        }
    }
    const bool followed = first + count < event.actions.size();
    for (std::size_t i = 0; i < count && followed; ++i)
        if (part.actions[i].kind == action_kind::exit) {
            result.error = number(first + i) + " ends the event; as code it would end only the "
                                               "code, and the actions behind it would run";
            return result;
        }
    LibAction action = code_action(with_line_ends(event_gml(part).text, eol));
    std::vector<LibAction> after(event.actions.begin(), from);
    after.push_back(action);
    after.insert(after.end(), from + std::ptrdiff_t(count), event.actions.end());
    if (nesting_fault(after)) {
        result.error = "an Else behind the selection pairs with a question inside it: select "
                       "the Else and what it governs too";
        return result;
    }
    result.action = std::move(action);
    return result;
}

ActionsPlan to_actions(const LibAction &action, gml::Dialect dialect, bool followed)
{
    ActionsPlan plan;
    if (!is_code_action(action)) {
        plan.error = "not an Execute Code action";
        return plan;
    }
    if (action.use_apply_to && !action.who.empty() && action.who != "self") {
        plan.error = "it applies to " + action.who +
                     ": only code that applies to self is "
                     "turned into actions";
        return plan;
    }
    const std::string &code = action_code(action);
    gml::CheckOptions options;
    options.dialect = dialect;
    options.max_errors = 1;
    const std::vector<gml::Diagnostic> errors = gml::check_gml(code, options);
    if (!errors.empty()) {
        plan.error = "line " + std::to_string(errors[0].line) + ": " + errors[0].message +
                     " (the code must compile before it can be turned into actions)";
        return plan;
    }
    if (has_word(code, {"var"})) {
        plan.error = "it declares local variables (var), which GameMaker keeps within one code "
                     "action";
        return plan;
    }
    const bool exits = has_word(code, {"exit", "return"});
    if (exits && followed) {
        plan.error = "its exit ends only this code; as an action it would end the event, and the "
                     "actions behind it would not run";
        return plan;
    }
    const std::vector<Segment> segments = Splitter(code, dialect).run();
    bool any = false;
    plan.complete = true;
    for (const Segment &s : segments) {
        if (s.action) {
            any = true;
            plan.actions.push_back(*s.action);
            continue;
        }
        plan.complete = false;
        plan.actions.push_back(
            piece_action(code.substr(s.code_begin, s.code_end - s.code_begin), dialect));
        std::size_t last = s.code_end;
        while (last > s.code_begin && (code[last - 1] == '\n' || code[last - 1] == '\r'))
            --last;
        plan.code_lines.push_back({line_of(code, s.code_begin), line_of(code, last)});
    }
    if (exits && !plan.complete) {
        // An exit in one piece would end only that piece.
        plan.error = "it holds an exit, which would end only its own piece of code";
        plan.actions.clear();
        plan.code_lines.clear();
        plan.complete = false;
        return plan;
    }
    if (!any) {
        plan.actions.clear();
        plan.code_lines.clear();
        plan.complete = false;
    }
    return plan;
}

} // namespace tessavo::project
