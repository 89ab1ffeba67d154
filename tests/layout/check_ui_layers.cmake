cmake_minimum_required(VERSION 3.20)

# Fails on an include in src/ui that runs against the folders' directions, and on one in the
# Qt-free libraries that reaches into src/ui, printing each such line. Run as:
# cmake -DSOURCE_DIR=<repository> -P check_ui_layers.cmake
#
# A folder may include only itself and the folders listed for it here; everything below "app"
# stays free of the window, so the pieces can be tested and reused on their own. Any folder of
# src/ui may include the Qt-free libraries (text/, gml/, actions/, project/, cli/); none of those includes
# src/ui, and text/, the text codec and the per-line containers, includes nothing but itself.
set(allowed_scintilla "")
set(allowed_common "")
set(allowed_highlight scintilla)
set(allowed_editor scintilla highlight common)
set(allowed_files editor highlight common)
set(allowed_palette common)
set(allowed_dialog highlight common)
set(allowed_project common)
set(allowed_object editor highlight files dialog common)
set(allowed_app common highlight editor files palette dialog project object)
set(folders scintilla common highlight editor files palette dialog project object app)

# Inside editor/ there are two kinds of file besides CodeEditor. The parts it composes take the
# Scintilla view (and the lexer) and never include codeeditor.h, which keeps them from pulling
# the editor back in; the add-ons are attached from outside, include codeeditor.h, and are never
# included by the editor or a part. Every other file in editor/ stays off codeeditor.h as well.
# A new part goes on this list.
set(editor_parts documentbuilder linenumbers folding bracketmatch autoindent editcommands
    textsearch wordmarks scintillanumbers dwelltips calltips builtinhover
    actionmargin actionspans editorpart)
set(editor_addons syntaxmarks findbar projectlinks)

# Scintilla is spoken to through scintilla/view.h, which names and types each message; no other
# file calls SendScintilla.
set(knows_code_editor codeeditor ${editor_addons})
string(JOIN ", " addon_names ${editor_addons})

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
set(ui_dir "${SOURCE_DIR}/src/ui")
file(GLOB_RECURSE sources RELATIVE "${ui_dir}" "${ui_dir}/*.h" "${ui_dir}/*.cpp")

set(faults 0)
# A part that is renamed or moved must not drop out of the rule unseen.
foreach(part IN LISTS editor_parts)
    if(NOT EXISTS "${ui_dir}/editor/${part}.h")
        message(SEND_ERROR "src/ui/editor/${part}.h is listed as a part of the editor but does "
                           "not exist")
        math(EXPR faults "${faults} + 1")
    endif()
endforeach()
foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" folder "${source}")
    if(source STREQUAL folder)
        message(SEND_ERROR "src/ui/${source}: every source belongs in one of: ${folders}")
        math(EXPR faults "${faults} + 1")
        continue()
    endif()
    if(NOT folder IN_LIST folders)
        message(SEND_ERROR "src/ui/${source}: ${folder} is not one of: ${folders}")
        math(EXPR faults "${faults} + 1")
        continue()
    endif()
    get_filename_component(unit "${source}" NAME_WE)
    if(NOT folder STREQUAL "scintilla")
        file(STRINGS "${ui_dir}/${source}" raw_sends REGEX "SendScintilla")
        foreach(line IN LISTS raw_sends)
            message(SEND_ERROR "src/ui/${source}: Scintilla's messages go through "
                               "scintilla/view.h: ${line}")
            math(EXPR faults "${faults} + 1")
        endforeach()
    endif()
    file(STRINGS "${ui_dir}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
        if(target MATCHES "^ui/([^/]+)/([^/]+)$")
            set(to_folder "${CMAKE_MATCH_1}")
            get_filename_component(to_unit "${CMAKE_MATCH_2}" NAME_WE)
            if(NOT to_folder STREQUAL folder AND NOT to_folder IN_LIST allowed_${folder})
                message(SEND_ERROR
                    "src/ui/${source}: ${folder}/ may not include ${to_folder}/: ${line}")
                math(EXPR faults "${faults} + 1")
            endif()
            if(folder STREQUAL "editor" AND to_folder STREQUAL "editor"
               AND to_unit STREQUAL "codeeditor" AND unit IN_LIST editor_parts)
                message(SEND_ERROR "src/ui/${source}: ${unit} is a part of the editor and may "
                                   "not include it (hand it the Scintilla view instead): ${line}")
                math(EXPR faults "${faults} + 1")
            elseif(folder STREQUAL "editor" AND to_folder STREQUAL "editor"
                   AND to_unit STREQUAL "codeeditor" AND NOT unit IN_LIST knows_code_editor)
                message(SEND_ERROR "src/ui/${source}: only the editor and its add-ons "
                                   "(${addon_names}) include codeeditor.h: ${line}")
                math(EXPR faults "${faults} + 1")
            endif()
            if(folder STREQUAL "editor" AND to_folder STREQUAL "editor"
               AND to_unit IN_LIST editor_addons
               AND (unit STREQUAL "codeeditor" OR unit IN_LIST editor_parts))
                message(SEND_ERROR "src/ui/${source}: the editor and its parts know nothing of "
                                   "the add-on ${to_unit}: ${line}")
                math(EXPR faults "${faults} + 1")
            endif()
        elseif(target MATCHES "^ui/")
            message(SEND_ERROR "src/ui/${source}: include src/ui files by their folder: ${line}")
            math(EXPR faults "${faults} + 1")
        elseif(NOT target MATCHES "/" AND NOT target MATCHES "\\.inc$")
            get_filename_component(to_unit "${target}" NAME_WE)
            if(NOT to_unit STREQUAL unit)
                message(SEND_ERROR "src/ui/${source}: only a file's own header is included by "
                                   "its bare name: ${line}")
                math(EXPR faults "${faults} + 1")
            endif()
        endif()
    endforeach()
endforeach()

set(qt_free_libraries text gml actions project cli)
set(qt_free_count 0)
foreach(library IN LISTS qt_free_libraries)
    set(library_dir "${SOURCE_DIR}/src/${library}")
    if(NOT IS_DIRECTORY "${library_dir}")
        message(SEND_ERROR "src/${library} is listed as a Qt-free library but does not exist")
        math(EXPR faults "${faults} + 1")
        continue()
    endif()
    file(GLOB_RECURSE library_sources RELATIVE "${library_dir}" "${library_dir}/*.h"
         "${library_dir}/*.cpp")
    list(LENGTH library_sources library_count)
    math(EXPR qt_free_count "${qt_free_count} + ${library_count}")
    foreach(source IN LISTS library_sources)
        file(STRINGS "${library_dir}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target
                   "${line}")
            if(target MATCHES "^ui/")
                message(SEND_ERROR "src/${library}/${source}: the Qt-free src/${library} may not "
                                   "include src/ui: ${line}")
                math(EXPR faults "${faults} + 1")
            elseif(library STREQUAL "text" AND target MATCHES "/" AND NOT target MATCHES "^text/")
                message(SEND_ERROR "src/text/${source}: src/text includes only itself: ${line}")
                math(EXPR faults "${faults} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults GREATER 0)
    message(FATAL_ERROR "${faults} fault(s) against the layout of src/ui and the Qt-free libraries")
endif()
list(LENGTH sources count)
message(STATUS "src/ui: ${count} files, every include in its direction; "
               "${qt_free_count} files of the Qt-free libraries, none including src/ui")
