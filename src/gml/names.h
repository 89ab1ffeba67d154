#pragma once
// The names a GML text uses, as the syntax check's tokenizer reads them: outside comments and
// strings, keywords left out. For finding where a project's names are used, without parsing.

#include <cstddef>
#include <functional>
#include <string_view>

namespace tessavo::gml {

struct NameToken
{
    std::size_t offset = 0; // bytes from the start of the text
    std::size_t length = 0;
    int line = 1; // 1-based
    // Behind a ".": an instance's variable (other.x, obj_player.hp), not a name of its own.
    bool after_dot = false;
};

// Calls `each` for every name in `text`, in text order. The words that stand for values (self,
// other, global, all, noone) are names too; "#define NAME" lines give none. Never throws on any
// input; linear in the text.
void for_each_name(std::string_view text, const std::function<void(const NameToken &)> &each);

} // namespace tessavo::gml
