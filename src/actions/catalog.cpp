#include "catalog.h"

#include "groups.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tessavo::actions {

const std::vector<Action> &all_actions()
{
    static const std::vector<Action> actions = [] {
        std::vector<Action> list;
        for (auto group : {
                 move_motion_actions,
                 move_jump_actions,
                 move_path_actions,
                 main1_object_actions,
                 main1_sprite_actions,
                 main1_sound_room_actions,
                 main2_timing_actions,
                 main2_message_actions,
                 main2_game_actions,
                 control_question_actions,
                 control_flow_actions,
                 control_code_actions,
                 score_actions,
                 extra_particle_actions,
                 extra_cd_cursor_actions,
                 draw_primitive_actions,
                 draw_setting_actions,
             }) {
            std::vector<Action> part = group();
            list.insert(list.end(), part.begin(), part.end());
        }
        std::stable_sort(list.begin(), list.end(),
                         [](const Action &a, const Action &b) { return a.id < b.id; });
        return list;
    }();
    return actions;
}

const std::vector<Page> &all_pages()
{
    // Pages whose palettes are not built yet show no tiles and no captions.
    static const std::vector<Page> pages = {
        move_page(),  main1_page(), main2_page(), control_page(),
        score_page(), extra_page(), draw_page(),
    };
    return pages;
}

const Action *find_action(int id)
{
    const auto &actions = all_actions();
    auto it = std::lower_bound(actions.begin(), actions.end(), id,
                               [](const Action &a, int wanted) { return a.id < wanted; });
    return it != actions.end() && it->id == id ? &*it : nullptr;
}

std::string_view trimmed(std::string_view text)
{
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool same_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view field_label(std::string_view label)
{
    label = trimmed(label);
    if (!label.empty() && label.back() == ':')
        label.remove_suffix(1);
    return trimmed(label);
}

std::string field_key(std::string_view label)
{
    std::string key(field_label(label));
    for (char &c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

const Action *find_action(std::string_view id_or_name)
{
    int id = 0;
    const char *end = id_or_name.data() + id_or_name.size();
    auto [ptr, error] = std::from_chars(id_or_name.data(), end, id);
    if (!id_or_name.empty() && error == std::errc() && ptr == end)
        return find_action(id);
    for (const Action &action : all_actions())
        if (same_ignoring_case(action.name, id_or_name))
            return &action;
    return nullptr;
}

const Page *page_of(int id)
{
    for (const Page &page : all_pages())
        if (id >= page.base_id && id < page.base_id + 100)
            return &page;
    return nullptr;
}

std::string tile_picture(const Action &action)
{
    const Page *page = page_of(action.id);
    return page ? page->picture_prefix + std::to_string(action.id - page->base_id) : std::string();
}

std::string icon_picture(const Action &action)
{
    return action.icon.empty() ? tile_picture(action) : action.icon;
}

} // namespace tessavo::actions
