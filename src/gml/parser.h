#pragma once

#include "builtins.h"

#include <atomic>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessavo::gml {

// One syntax error found by check_gml, written for someone learning the language.
struct Diagnostic
{
    int line = 0;           // 1-based
    int column = 0;         // 1-based, in characters (UTF-8 code points) from the line's start
    std::size_t offset = 0; // byte offset of the error in the checked text
    std::size_t length = 0; // bytes the error covers; 0 marks a point (something is missing there)
    std::string message;
};

// A script and the arguments a call of it must give.
struct CountedScript
{
    std::string_view name;
    Signature signature;
};

struct CheckOptions
{
    // Polled now and then; once it reads true the check stops and returns what it has found.
    const std::atomic<bool> *cancel = nullptr;
    // The check stops after this many errors (an editor has no use for a million marks).
    std::size_t max_errors = static_cast<std::size_t>(-1);
    // Which engine's GML: in GameMaker 8 a construct only Studio knows is reported, with the way
    // out in the message.
    Dialect dialect = Dialect::gm8;
    // Scripts the text does not define itself (a project's): a call to one is the script's, not
    // the built-in function's of the same name, and its arguments are not counted. The names must
    // outlive the check.
    std::span<const std::string_view> scripts;
    // Scripts whose arguments are counted (a project's, which use argument0..argumentN and
    // neither argument_count nor argument[...]), sorted by name: a call to one with another
    // number of arguments gets the message a built-in's would. The names must outlive the check.
    std::span<const CountedScript> counted_scripts;
};

// Checks classic GML (one script, or several separated by "#define NAME" lines as in exported
// script files) and returns its syntax errors in text order, together with calls to built-in
// functions that give a number of arguments the function does not take and assignments to
// read-only variables and constants. Never throws on any input, and takes
// time linear in the text. Qt-free, so the editor, the command line and the action dialogs'
// preview all share it; safe to call from several threads at once.
std::vector<Diagnostic> check_gml(std::string_view text, const CheckOptions &options = {});

// What a text must be to stand in one place of a statement.
enum class Piece
{
    Expression, // one value: no ";", no "," outside brackets, no statement keyword
    Variable,   // what may be assigned: hp, global.lives, other.x, val[0], grid[# 1, 2]
    Name,       // one name: a script, a resource
};

// True when `text` is exactly one piece of GML of `kind`, in either dialect's syntax (a construct
// only GameMaker: Studio knows counts). Built-in argument counts and read-only names are not
// looked at.
bool is_piece(std::string_view text, Piece kind);

} // namespace tessavo::gml
