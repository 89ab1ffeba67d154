// Find Action's ranking: the usual spelling of a word finds the tile spelled its own way, below
// every action that matches the word as typed.

#include "actions/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace tessavo::actions;

namespace {

struct Row
{
    const char *query;
    std::vector<int> first;        // these ids come first, in any order
    std::vector<int> only_spelled; // found only through the tolerant match: after all of first
};

const Row rows[] = {
    {"gradient", {605, 606, 608}, {}},
    {"align", {612}, {12}}, // Set Font writes draw_set_halign:
                            // an exact match
    {"emitter", {509, 510, 512}, {511}},
    {"ellipse", {607, 608}, {}},
    {"highscore", {403}, {404}},
    {"draw elipse", {607}, {}}, // the tile's own spelling still matches first
};

TEST(Search, UsualSpellingsFindTheTilesSpelledTheirOwnWay)
{
    const ActionIndex index;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.query);
        std::vector<int> ids;
        for (const Action *action : index.search(row.query))
            ids.push_back(action->id);
        const std::size_t lead = row.first.size();
        ASSERT_GE(ids.size(), lead + row.only_spelled.size());
        EXPECT_EQ(std::set<int>(ids.begin(), ids.begin() + lead),
                  std::set<int>(row.first.begin(), row.first.end()));
        for (int id : row.only_spelled)
            EXPECT_NE(std::find(ids.begin() + lead, ids.end(), id), ids.end()) << id;
    }
}

} // namespace
