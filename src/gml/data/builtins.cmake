# Turns the built-in tables (the .tsv files beside this script) into C++ initialiser lists at build
# time, so the tables stay the one source and the program parses no text when it starts.
#
#   cmake -DDATA=<this folder> -DOUT=<folder for the .inc files> -P builtins.cmake
#
# Every row is checked: a malformed edit of a table fails the build with the file and line.

cmake_policy(VERSION 3.25)

foreach(required DATA OUT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "builtins.cmake needs -D${required}=...")
    endif()
endforeach()

# Fields become C++ string literals as they stand, so they may not hold what a literal would need
# to escape; names must be GML identifiers.
function(check_field file line field)
    if(field MATCHES "[\"\\\\]")
        message(FATAL_ERROR "${file}:${line}: a quote or backslash in \"${field}\"")
    endif()
endfunction()

function(check_name file line name)
    if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
        message(FATAL_ERROR "${file}:${line}: \"${name}\" is not a GML name")
    endif()
endfunction()

# Reads `file` into a list of rows (each row's text, tabs kept) after checking its header.
function(read_table file header out_rows)
    file(STRINGS "${DATA}/${file}" lines ENCODING UTF-8)
    list(POP_FRONT lines first)
    if(NOT first STREQUAL header)
        message(FATAL_ERROR "${file}:1: the header must be: ${header}")
    endif()
    set(${out_rows} "${lines}" PARENT_SCOPE)
endfunction()

function(write_if_changed path text)
    if(EXISTS "${path}")
        file(READ "${path}" old)
        if(old STREQUAL text)
            return()
        endif()
    endif()
    file(WRITE "${path}" "${text}")
endfunction()

set(banner "// Generated from src/gml/data/@TABLE@ by builtins.cmake: edit the table, not this file.\n")

# name, arguments, source, gms1_arguments
string(REPLACE "@TABLE@" "gml-signatures.tsv" text "${banner}")
read_table(gml-signatures.tsv "name\targuments\tsource\tgms1_arguments" rows)
set(line 1)
foreach(row IN LISTS rows)
    math(EXPR line "${line} + 1")
    if(NOT row MATCHES "^([^\t]*)\t([^\t]*)\t([^\t]*)\t([^\t]*)$")
        message(FATAL_ERROR "gml-signatures.tsv:${line}: expected four tab-separated fields")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(arguments "${CMAKE_MATCH_2}")
    set(source "${CMAKE_MATCH_3}")
    set(gms1 "${CMAKE_MATCH_4}")
    check_name(gml-signatures.tsv ${line} "${name}")
    check_field(gml-signatures.tsv ${line} "${arguments}")
    check_field(gml-signatures.tsv ${line} "${gms1}")
    if(NOT source MATCHES "^(gm82|v1|missing)$")
        message(FATAL_ERROR "gml-signatures.tsv:${line}: unknown source \"${source}\"")
    endif()
    if(source STREQUAL "missing" AND NOT arguments STREQUAL "")
        message(FATAL_ERROR "gml-signatures.tsv:${line}: a missing function with arguments")
    endif()
    string(APPEND text "{\"${name}\", \"${arguments}\", \"${source}\", \"${gms1}\"},\n")
endforeach()
write_if_changed("${OUT}/builtin_functions.inc" "${text}")

# name, kind, source
string(REPLACE "@TABLE@" "gml-variables.tsv" text "${banner}")
read_table(gml-variables.tsv "name\tkind\tsource" rows)
set(line 1)
foreach(row IN LISTS rows)
    math(EXPR line "${line} + 1")
    if(NOT row MATCHES "^([^\t]*)\t([^\t]*)\t([^\t]*)$")
        message(FATAL_ERROR "gml-variables.tsv:${line}: expected three tab-separated fields")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(kind "${CMAKE_MATCH_2}")
    set(source "${CMAKE_MATCH_3}")
    check_name(gml-variables.tsv ${line} "${name}")
    if(NOT kind MATCHES "^(constant|readonly|variable|array|readonly array|missing)$")
        message(FATAL_ERROR "gml-variables.tsv:${line}: unknown kind \"${kind}\"")
    endif()
    if(NOT source MATCHES "^(gm82|v1|missing)$")
        message(FATAL_ERROR "gml-variables.tsv:${line}: unknown source \"${source}\"")
    endif()
    string(APPEND text "{\"${name}\", \"${kind}\"},\n")
endforeach()
write_if_changed("${OUT}/builtin_variables.inc" "${text}")

# name, arguments, note
string(REPLACE "@TABLE@" "gml-signature-variants.tsv" text "${banner}")
read_table(gml-signature-variants.tsv "name\targuments\tnote" rows)
set(line 1)
foreach(row IN LISTS rows)
    math(EXPR line "${line} + 1")
    if(NOT row MATCHES "^([^\t]*)\t([^\t]*)\t([^\t]*)$")
        message(FATAL_ERROR "gml-signature-variants.tsv:${line}: expected three tab-separated fields")
    endif()
    check_name(gml-signature-variants.tsv ${line} "${CMAKE_MATCH_1}")
    check_field(gml-signature-variants.tsv ${line} "${CMAKE_MATCH_2}")
    string(APPEND text "{\"${CMAKE_MATCH_1}\", \"${CMAKE_MATCH_2}\"},\n")
endforeach()
write_if_changed("${OUT}/builtin_variants.inc" "${text}")
