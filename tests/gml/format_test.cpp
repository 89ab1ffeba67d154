// The formatter: a table of classic constructs laid out in each style, and over the corpus the
// promises it makes (the tokens and comments kept, a second run changing nothing, the check
// seeing the same).

#include "formattokens.h"
#include "gml/format.h"
#include "gml/parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tessavo::gml;

namespace {

enum Flags
{
    Own = 0,
    Same = 1,
    Tabs = 2,
    Curly = 4,
    Semicolons = 8,
};

FormatOptions options_of(int flags)
{
    FormatOptions options;
    options.braces_own_line = !(flags & Same);
    options.indent_width = flags & Tabs ? 0 : 4;
    options.write_braces = flags & Curly;
    options.add_semicolons = flags & Semicolons;
    return options;
}

struct Case
{
    const char *name;
    int flags;
    const char *input;
    const char *expected;
};

const Case cases[] = {
    {"begin/end and then, own-line braces", Own, "if x = 1 then y=2 else begin z=-3;w=f(a,b) end\n",
     "if x = 1 then\n    y = 2\nelse\nbegin\n    z = -3;\n    w = f(a, b)\nend\n"},
    {"begin/end written as braces", Curly, "if x begin a = 1 end else begin b = 2 end\n",
     "if x\n{\n    a = 1\n}\nelse\n{\n    b = 2\n}\n"},
    {"else if, same-line braces", Same, "if a {b()} else if c {d()}\nelse {e()}\n",
     "if a {\n    b()\n} else if c {\n    d()\n} else {\n    e()\n}\n"},
    {"else if, own-line braces, blank lines at most one", Own,
     "if a\n{\n  b()\n}\n\n\n\nelse if c d()\n", "if a\n{\n    b()\n}\n\nelse if c\n    d()\n"},
    {"with and repeat, tabs", Tabs, "repeat(3){a+=1}\nwith obj_a x+=1\n",
     "repeat (3)\n{\n\ta += 1\n}\nwith obj_a\n\tx += 1\n"},
    {"switch with case and default", Same, "switch(k){case 1:a=1;break;default:a=2}\n",
     "switch (k) {\n    case 1:\n        a = 1;\n        break;\n    default:\n        a = 2\n}\n"},
    {"switch begin/end", Own, "switch k begin case 0: exit end\n",
     "switch k\nbegin\n    case 0:\n        exit\nend\n"},
    {"do until", Same, "do x+=1 until x>10\ndo { x -= 1 } until (x<0)\n",
     "do\n    x += 1\nuntil x > 10\ndo {\n    x -= 1\n} until (x < 0)\n"},
    {"statements without semicolons stay so", Own, "var i i=0 repeat 3 i+=1 exit\n",
     "var i\ni = 0\nrepeat 3\n    i += 1\nexit\n"},
    {"semicolons added", Semicolons, "var i;i=0 repeat 3 i+=1 exit\n",
     "var i;\ni = 0;\nrepeat 3\n    i += 1;\nexit;\n"},
    {"for, unary operators, accessors, not", Own,
     "for(i=0;i<10;i+=1){s+=i}\nx=- -y\nz = a.b[1,2]+l[| 3]\nif not x and y then exit\n",
     "for (i = 0; i < 10; i += 1)\n{\n    s += i\n}\nx = - -y\nz = a.b[1, 2] + l[| 3]\n"
     "if not x and y then\n    exit\n"},
    {"comments at line ends, mid-expression, on their own lines", Same,
     "x = 1 // one\ny = a + /* mid */ b\n/* own line */\nwith(other){ // c\nx=1\n  // last\n}\n",
     "x = 1 // one\ny = a + /* mid */ b\n/* own line */\nwith (other) { // c\n    x = 1\n    // "
     "last\n}\n"},
    {"a comment keeps a brace off the line before", Same, "if (a)// note\n{\n}\n",
     "if (a) // note\n{\n}\n"},
    {"multi-line strings and line breaks inside a statement kept", Own,
     "z = \"line one\n  line two\"\nd = e +\n        f\na=b\n++c\n",
     "z = \"line one\n  line two\"\nd = e +\n    f\na = b\n++c\n"},
    {"#define sections", Own,
     "#define scr_a   \nif x=1 then y=2\n\n\n#define scr_b\n  // why\nreturn argument0\n",
     "#define scr_a\nif x = 1 then\n    y = 2\n\n#define scr_b\n// why\nreturn argument0\n"},
    {"leading blank lines go, the last line end stays", Own,
     "\n\n/* head */\n\n\na = 1\n   // tail\n", "/* head */\n\na = 1\n// tail\n"},
    {"a syntax error: laid out up to its statement, kept from there", Own,
     "a=1;\nb = (c + ;\nd    =    2\n", "a = 1;\nb = (c + ;\nd    =    2\n"},
    {"a block left open: laid out, the end kept", Same, "x = 1; if x {\n y = 2",
     "x = 1;\nif x {\n    y = 2"},
    {"Studio's for header, ++ and accessors", Own,
     "for(var i=0;i<n;i++;){a[i++]=-b[--j]+m[?\"k\"]}\n",
     "for (var i = 0; i < n; i++;)\n{\n    a[i++] = -b[--j] + m[? \"k\"]\n}\n"},
    {"tokens never merge", Own, "x = - - y; z = 1 .x\n", "x = - -y;\nz = 1 .x\n"},
};

TEST(Format, GoldenTable)
{
    for (const Case &c : cases) {
        const FormatOptions options = options_of(c.flags);
        const FormatResult once = format_gml(c.input, options);
        EXPECT_EQ(once.text, c.expected) << c.name;
        EXPECT_EQ(format_gml(once.text, options).text, once.text) << c.name << " (twice)";
    }
}

TEST(Format, SyntaxErrorIsWhereTheKeptTextStarts)
{
    const std::string text = "a = 1\nb = )\n";
    EXPECT_EQ(format_gml(text).error_offset, text.find('b'));
    EXPECT_EQ(format_gml("a = 1\n").error_offset, std::size_t(-1));
}

TEST(Format, CaretStaysOnItsToken)
{
    const std::string text = "if x {a=foo(1)}\n";
    std::size_t caret = text.find("oo");
    const std::string out = format_gml(text, {}, {}, &caret).text;
    EXPECT_EQ(out.substr(caret, 4), "oo(1");
    const std::string commented = "// head note\nif x {a=1}\n";
    caret = commented.find("note");
    EXPECT_EQ(format_gml(commented, {}, {}, &caret).text.substr(caret, 4), "note");
}

TEST(Format, OnlyTheRangeChanges)
{
    const std::string text = "if x\n{\na=1\nb=2\n}\n";
    const std::size_t from = text.find("b=2"), to = from + 4;
    EXPECT_EQ(format_gml(text, {}, {from, to}).text, "if x\n{\na=1\n    b = 2\n}\n");
}

TEST(Format, CrLfAndTheLineEndGiven)
{
    FormatOptions options;
    options.line_end = "\r\n";
    EXPECT_EQ(format_gml("a=1 // c\r\nif a b=2\r\n", options).text,
              "a = 1 // c\r\nif a\r\n    b = 2\r\n");
}

struct Source
{
    std::string name, text;
};

std::vector<Source> corpus()
{
    std::vector<Source> files;
    for (const char *folder : {TESSAVO_GML_CORPUS, TESSAVO_SHARED_CORPUS}) {
        std::error_code error;
        for (const auto &entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".gml") {
                std::ifstream in(entry.path(), std::ios::binary);
                files.push_back({entry.path().filename().string(),
                                 std::string(std::istreambuf_iterator<char>(in), {})});
            }
    }
    return files;
}

// The check's verdict: whether it finds anything, and what it finds first. (Line numbers move,
// and notes two statements shared a line with show once the statements stand on lines of their
// own, so the rest of the list may differ.)
std::string verdict(const std::string &text)
{
    const std::vector<Diagnostic> found = check_gml(text);
    std::string first = found.empty() ? "" : found.front().message;
    for (char &c : first)
        if (c >= '0' && c <= '9')
            c = '#';
    return first;
}

TEST(Format, CorpusKeepsTokensSettlesAndChecksTheSame)
{
    const std::vector<Source> files = corpus();
    ASSERT_FALSE(files.empty());
    for (const Source &file : files)
        for (int flags : {int(Own), Same | Tabs}) {
            const FormatOptions options = options_of(flags);
            const std::string once = format_gml(file.text, options).text;
            EXPECT_EQ(formatcheck::tokens_and_comments(once),
                      formatcheck::tokens_and_comments(file.text))
                << file.name;
            EXPECT_EQ(format_gml(once, options).text, once) << file.name;
            EXPECT_EQ(verdict(once), verdict(file.text)) << file.name;
        }
}

} // namespace
