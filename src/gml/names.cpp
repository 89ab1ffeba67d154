#include "names.h"

#include "tokens.h"

namespace tessavo::gml {

namespace {

// A string never closed is the check's to report; here it only ends the names.
class Quiet final : public detail::Reporter
{
public:
    void report(std::size_t, std::size_t, std::string) override {}
};

} // namespace

void for_each_name(std::string_view text, const std::function<void(const NameToken &)> &each)
{
    Quiet quiet;
    detail::Lexer lexer(text, quiet);
    bool after_dot = false;
    for (detail::Token tok = lexer.next(); tok.kind != detail::T::End; tok = lexer.next()) {
        if (tok.kind == detail::T::Name)
            each(NameToken{tok.offset, tok.length, tok.line, after_dot});
        after_dot = tok.kind == detail::T::Dot;
    }
}

} // namespace tessavo::gml
