#include "choicematch.h"

#include "actions/catalog.h"

#include <algorithm>
#include <cctype>

namespace tessavo::actions {

namespace {

bool begins_with(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && same_ignoring_case(text.substr(0, start.size()), start);
}

// Each entry's names: its menu text, what it writes, and for the first selected entry the
// field's initial text.
std::vector<std::vector<std::string_view>> names_of(const Field &field)
{
    std::vector<std::vector<std::string_view>> names(field.entries.size());
    for (std::size_t k = 0; k < field.entries.size(); ++k) {
        names[k].push_back(field.entries[k]);
        names[k].push_back(field.entry_text(static_cast<int>(k)));
    }
    if (field.default_index >= 0 && std::size_t(field.default_index) < names.size())
        names[field.default_index].push_back(field.default_text);
    return names;
}

} // namespace

EntryMatch match_entry(const Field &field, std::string_view typed)
{
    EntryMatch match;
    typed = trimmed(typed);
    if (typed.empty())
        return match;
    const auto names = names_of(field);
    for (std::size_t k = 0; k < names.size(); ++k)
        for (std::string_view name : names[k])
            if (same_ignoring_case(trimmed(name), typed)) {
                match.entry = static_cast<int>(k);
                return match;
            }
    for (std::size_t k = 0; k < names.size(); ++k)
        for (std::string_view name : names[k])
            if (begins_with(trimmed(name), typed)) {
                match.candidates.push_back(static_cast<int>(k));
                break;
            }
    if (match.candidates.size() == 1) {
        match.entry = match.candidates.front();
        match.candidates.clear();
    }
    return match;
}

bool type_text(const Action &action, Values &values, int field, std::string_view text)
{
    Values::FieldValue &value = values.fields.at(field);
    value.text = std::string(text);
    if (action.fields.at(field).kind != FieldKind::Choice)
        return true;
    const int entry = match_entry(action.fields[field], text).entry;
    if (entry < 0)
        return false;
    value.index = entry;
    return true;
}

int unmatched_choice(const Action &action, const Values &values)
{
    for (std::size_t f = 0; f < action.fields.size(); ++f) {
        const Field &field = action.fields[f];
        if (field.kind == FieldKind::Choice && !field.hidden &&
            match_entry(field, values.fields.at(f).text).entry < 0)
            return static_cast<int>(f);
    }
    return -1;
}

} // namespace tessavo::actions
