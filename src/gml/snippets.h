#pragma once

#include <array>
#include <string_view>

namespace tessavo::gml {

// A control-structure skeleton from the snippet menu. After insertion at the caret, the range
// [select_start, select_end) of the inserted text (character offsets; the texts are ASCII, so
// they are byte offsets too) is selected, so typing replaces the first placeholder.
struct Snippet
{
    int index;                  // the edit command that inserts it (100 .. 111)
    std::string_view menu_text; // with "&" before the access key
    std::string_view text;
    int select_start;
    int select_end;
};

inline constexpr std::array<Snippet, 12> snippets = {{
    {100, "&1 - block", "{\n    STATEMENT;\n}\n", 6, 15},
    {101, "&2 - if", "if (CONDITION)\n{\n    STATEMENT;\n};\n", 4, 13},
    {102, "&3 - if-else", "if (CONDITION)\n{\n    STATEMENT;\n}\nelse\n{\n    STATEMENT;\n};\n", 4,
     13},
    {103, "&4 - for", "for (INITIALISATION; CONDITION; INCREMENT)\n{\n    STATEMENT;\n};\n", 5, 19},
    {104, "&5 - for i", "for (i=0; i<CONDITION; i+=1)\n{\n    STATEMENT;\n};\n", 12, 21},
    {105, "&6 - while", "while (CONDITION)\n{\n    STATEMENT;\n};\n", 7, 16},
    {106, "&7 - do", "do\n{\n    STATEMENT;\n}\nuntil (CONDITION);\n", 9, 18},
    {107, "&8 - repeat", "repeat (EXPRESSION)\n{\n    STATEMENT;\n};\n", 8, 18},
    {108, "&9 - switch",
     "switch (EXPRESSION)\n{\n    case EXPRESSION: STATEMENT; break;\n    default: "
     "STATEMENT;\n}\n",
     8, 18},
    {109, "&0 - with", "with (EXPRESSION)\n{\n    STATEMENT;\n};\n", 6, 16},
    {110, "&comment", "// TEXT\n", 3, 7},
    {111, "m&ultiline comment",
     "/***************************************************\n  TEXT\n "
     "***************************************************/\n",
     55, 59},
}};

} // namespace tessavo::gml
