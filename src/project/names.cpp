#include "names.h"

#include "gml/names.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace tessavo::project {

namespace {

std::string joined(const std::vector<std::string> &folders)
{
    std::string text;
    for (const std::string &folder : folders)
        text += (text.empty() ? "" : "/") + folder;
    return text;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The first line after its "///", or "" when the script does not start with one.
std::string doc_line(std::string_view code)
{
    if (code.starts_with("\xEF\xBB\xBF"))
        code.remove_prefix(3);
    code = code.substr(0, code.find('\n'));
    if (!code.starts_with("///"))
        return {};
    return std::string(trimmed(code.substr(3)));
}

// Line and column of byte `offset`, counted on from the use before on the same line, so the uses
// of one script, taken in order, cost one pass over its text however long its lines are.
struct Placer
{
    std::string_view code;
    int line = 0;
    std::size_t counted_to = 0; // the offset `column` stands at
    std::uint32_t column = 1;

    Use place(std::uint32_t script, std::size_t offset, int at_line)
    {
        if (at_line != line) {
            std::size_t start = offset;
            while (start > 0 && code[start - 1] != '\n')
                --start;
            line = at_line;
            counted_to = start;
            column = 1;
        }
        for (; counted_to < offset; ++counted_to)
            if ((static_cast<unsigned char>(code[counted_to]) & 0xC0) != 0x80)
                ++column;
        return {script, static_cast<std::uint32_t>(at_line), column, offset};
    }
};

// What a script's code says of its arguments, from the names it uses.
struct ArgumentUse
{
    int highest = -1;          // the N of the highest argumentN, -1 for none
    bool variable_use = false; // argument_count, or the array argument[...]

    void see(std::string_view word)
    {
        if (!word.starts_with("argument"))
            return;
        const std::string_view rest = word.substr(8);
        if (rest.empty() || rest == "_count") {
            variable_use = true;
            return;
        }
        if (rest.size() > 2 ||
            !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return;
        const int n = rest.size() == 1 ? rest[0] - '0' : (rest[0] - '0') * 10 + (rest[1] - '0');
        if (n <= 15 && (rest.size() == 1 || rest[0] != '0'))
            highest = std::max(highest, n);
    }
};

} // namespace

std::string_view name_kind_name(NameKind kind)
{
    if (kind == NameKind::constant)
        return "constant";
    return kind_name(static_cast<Kind>(kind));
}

NameIndex NameIndex::build(const Project &project, const std::atomic<bool> *cancel)
{
    NameIndex index;
    for (std::size_t i = 0; i < project.resources.size(); ++i) {
        const Resource &r = project.resources[i];
        Name name;
        name.name = r.name;
        name.kind = name_kind(r.kind);
        name.resource = i;
        name.folder = joined(r.folders);
        name.arguments = r.arguments;
        index.names_.push_back(std::move(name));
    }
    std::unordered_set<std::string_view> constants;
    for (const Constant &c : project.constants) {
        if (!constants.insert(c.name).second)
            continue;
        Name name;
        name.name = c.name;
        name.kind = NameKind::constant;
        name.value = c.value;
        index.names_.push_back(std::move(name));
    }
    // A configuration's own constants; one that overrides the project's is the same name.
    for (const Configuration &config : project.configurations) {
        for (const Constant &c : config.constants) {
            if (!constants.insert(c.name).second)
                continue;
            Name name;
            name.name = c.name;
            name.kind = NameKind::constant;
            name.folder = config.name;
            name.value = c.value;
            index.names_.push_back(std::move(name));
        }
    }
    std::stable_sort(index.names_.begin(), index.names_.end(), [](const Name &a, const Name &b) {
        return a.name != b.name ? a.name < b.name : a.kind < b.kind;
    });

    std::unordered_map<std::string_view, std::uint32_t> number; // the first entry of each name
    number.reserve(index.names_.size());
    std::vector<std::uint32_t> script_entry(project.resources.size(), 0);
    for (std::uint32_t i = 0; i < index.names_.size(); ++i) {
        const Name &name = index.names_[i];
        number.emplace(name.name, i);
        if (name.kind == NameKind::script)
            script_entry[name.resource] = i;
    }

    // The uses, by name, and each script's arguments, in one pass over each script's names.
    std::vector<std::pair<std::uint32_t, Use>> found;
    for (std::size_t i = 0; i < project.resources.size(); ++i) {
        const Resource &r = project.resources[i];
        if (r.kind != Kind::script)
            continue;
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        ScriptText script;
        script.resource = i;
        script.name = r.name;
        if (project.format == Format::studio1)
            script.file = project.folder / r.file;
        Code code = script_code(project, i);
        if (code.text)
            script.code = std::move(*code.text);
        else
            script.error = code.error;
        const auto script_number = static_cast<std::uint32_t>(index.scripts_.size());
        Name &entry = index.names_[script_entry[i]];
        entry.doc = doc_line(script.code);
        ArgumentUse arguments;
        Placer placer{script.code};
        gml::for_each_name(script.code, [&](const gml::NameToken &tok) {
            const std::string_view word(script.code.data() + tok.offset, tok.length);
            if (word[0] == 'a')
                arguments.see(word);
            if (tok.after_dot)
                return;
            const auto at = number.find(word);
            if (at != number.end())
                found.emplace_back(at->second, placer.place(script_number, tok.offset, tok.line));
        });
        if (arguments.highest >= 0 && !arguments.variable_use)
            entry.counted_arguments = arguments.highest + 1;
        index.scripts_.push_back(std::move(script));
    }

    // Grouped by name, each name's uses kept in script and text order.
    index.use_start_.assign(index.names_.size() + 1, 0);
    for (const auto &[name, use] : found)
        ++index.use_start_[name + 1];
    for (std::size_t i = 1; i < index.use_start_.size(); ++i)
        index.use_start_[i] += index.use_start_[i - 1];
    index.uses_.resize(found.size());
    std::vector<std::uint32_t> next(index.use_start_.begin(), index.use_start_.end() - 1);
    for (const auto &[name, use] : found)
        index.uses_[next[name]++] = use;

    // The counted scripts, for the check: the "///" line's names where it names as many.
    std::size_t counted = 0;
    for (const Name &name : index.names_)
        counted += name.counted_arguments >= 0 ? 1 : 0;
    index.counted_lists_.reserve(counted);
    for (const Name &name : index.names_) {
        if (name.kind == NameKind::script)
            index.script_names_.push_back(name.name);
        if (name.counted_arguments < 0)
            continue;
        std::string list;
        if (static_cast<int>(name.arguments.size()) == name.counted_arguments)
            for (const std::string &argument : name.arguments)
                list += (list.empty() ? "" : ", ") + argument;
        index.counted_lists_.push_back(std::move(list));
        gml::Signature signature;
        signature.arguments = index.counted_lists_.back();
        signature.required = signature.most = name.counted_arguments;
        // A script and a constant of one name: the first entry is the script's.
        if (index.counted_.empty() || index.counted_.back().name != name.name)
            index.counted_.push_back({name.name, signature});
    }
    return index;
}

const Name *NameIndex::find(std::string_view name) const
{
    const auto at = std::ranges::lower_bound(names_, name, {}, &Name::name);
    return at != names_.end() && at->name == name ? &*at : nullptr;
}

std::span<const Name> NameIndex::starting_with(std::string_view prefix) const
{
    const auto from = std::ranges::lower_bound(names_, prefix, {}, &Name::name);
    auto to = from;
    while (to != names_.end() && std::string_view(to->name).starts_with(prefix))
        ++to;
    return {from, to};
}

std::vector<Use> NameIndex::uses_of(std::string_view name) const
{
    if (const Name *entry = find(name)) {
        const auto i = static_cast<std::size_t>(entry - names_.data());
        return {uses_.begin() + use_start_[i], uses_.begin() + use_start_[i + 1]};
    }
    std::vector<Use> uses;
    for (std::uint32_t s = 0; s < scripts_.size(); ++s)
        for (Use use : uses_in(scripts_[s].code, name)) {
            use.script = s;
            uses.push_back(use);
        }
    return uses;
}

std::vector<Use> uses_in(std::string_view code, std::string_view name)
{
    std::vector<Use> uses;
    if (name.empty())
        return uses;
    Placer placer{code};
    gml::for_each_name(code, [&](const gml::NameToken &tok) {
        if (!tok.after_dot && code.substr(tok.offset, tok.length) == name)
            uses.push_back(placer.place(0, tok.offset, tok.line));
    });
    return uses;
}

} // namespace tessavo::project
