#include "objectgml.h"

#include "libactions.h"

namespace tessavo::project {

std::string closed_code(const std::string &code)
{
    // Classic GML: comments of both kinds, strings in either quote with no escapes.
    enum class In
    {
        code,
        line_comment,
        block_comment,
        double_quoted,
        single_quoted,
    } in = In::code;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        const char next = i + 1 < code.size() ? code[i + 1] : '\0';
        switch (in) {
        case In::code:
            if (c == '/' && next == '/') {
                in = In::line_comment;
                ++i;
            } else if (c == '/' && next == '*') {
                in = In::block_comment;
                ++i;
            } else if (c == '"') {
                in = In::double_quoted;
            } else if (c == '\'') {
                in = In::single_quoted;
            }
            break;
        case In::line_comment:
            if (c == '\n')
                in = In::code;
            break;
        case In::block_comment:
            if (c == '*' && next == '/') {
                in = In::code;
                ++i;
            }
            break;
        case In::double_quoted:
            if (c == '"')
                in = In::code;
            break;
        case In::single_quoted:
            if (c == '\'')
                in = In::code;
            break;
        }
    }
    std::string out = code;
    const char *why = " // closed here: the code action ends inside ";
    switch (in) {
    case In::block_comment:
        out += std::string("*/") + why + "a /* comment, and GameMaker compiles each action alone";
        break;
    case In::double_quoted:
        out += std::string("\"") + why + "a string, and GameMaker compiles each action alone";
        break;
    case In::single_quoted:
        out += std::string("'") + why + "a string, and GameMaker compiles each action alone";
        break;
    case In::code:
    case In::line_comment:
        break;
    }
    if (out.empty() || out.back() != '\n')
        out += '\n';
    return out;
}

namespace {

using Role = ActionRole;

class Composer
{
public:
    EventGml run(const Event &event)
    {
        frames_.emplace_back();
        for (std::size_t i = 0; i < event.actions.size(); ++i)
            action(i, event.actions[i]);
        finish();
        return std::move(out_);
    }

private:
    struct Governor
    {
        Role role;
        int remaining = 0; // an Else: the questions still open outside the one it pairs with
    };
    struct Frame
    {
        std::vector<Governor> pending; // what governs the next statement, outermost first
        int open_ifs = 0;              // questions an Else may still pair with
    };

    void write(const std::string &text) { out_.text += text; }

    // The statement the pending governors wait for is complete.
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

    // A question or a Repeat with nothing after it still needs a statement.
    void fill_dangling(Frame &frame, const char *why)
    {
        if (frame.pending.empty())
            return;
        write(std::string("{ // ") + why + "\n}\n");
        complete(frame);
    }

    void action(std::size_t index, const LibAction &action)
    {
        const std::size_t begin = out_.text.size();
        Frame &frame = frames_.back();
        const Role role = role_of(action);
        std::string text = action_gml(action);
        switch (role) {
        case Role::statement: {
            const bool governed = !frame.pending.empty();
            const bool lines = text.find('\n') + 1 < text.size();
            if (governed && (is_code_action(action) || lines))
                text = "{\n" + text + "}\n";
            write(text);
            if (governed)
                complete(frame);
            else
                frame.open_ifs = 0;
            break;
        }
        case Role::question:
        case Role::repeat:
            write(text);
            frame.pending.push_back({role});
            break;
        case Role::else_:
            if (!frame.pending.empty() && frame.pending.back().role == Role::question)
                fill_dangling(frame, "nothing between the question and its Else");
            if (!frame.pending.empty() || frame.open_ifs == 0) {
                // No question to pair with: GameMaker's Else has nothing to run against.
                write("// Else with no question before it\n");
                break;
            }
            write(text);
            frame.pending.push_back({Role::else_, frame.open_ifs - 1});
            frame.open_ifs = 0;
            break;
        case Role::begin_block:
            write(text);
            frames_.emplace_back();
            break;
        case Role::end_block:
            if (frames_.size() == 1) {
                write("// End Block with no Start Block before it\n");
                break;
            }
            fill_dangling(frames_.back(), "nothing follows the question in the block");
            frames_.pop_back();
            write(text);
            complete(frames_.back());
            break;
        }
        out_.spans.push_back({index, begin, out_.text.size()});
    }

    void finish()
    {
        while (true) {
            fill_dangling(frames_.back(), "nothing follows the question in the event");
            if (frames_.size() == 1)
                break;
            frames_.pop_back();
            write("} // the event ends inside a Start Block: closed here\n");
            complete(frames_.back());
        }
    }

    std::vector<Frame> frames_;
    EventGml out_;
};

} // namespace

EventGml event_gml(const Event &event)
{
    return Composer().run(event);
}

std::string object_gml(const GameObject &object)
{
    std::string out;
    for (std::size_t i = 0; i < object.events.size(); ++i) {
        if (i)
            out += '\n';
        out += "// " + event_name(object.events[i]) + "\n";
        out += event_gml(object.events[i]).text;
    }
    return out;
}

} // namespace tessavo::project
