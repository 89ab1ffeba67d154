cmake_minimum_required(VERSION 3.20)

# Fails on a system header (<unistd.h>, <windows.h>, <sys/stat.h>...) included by the core, the
# command line or its program anywhere but src/platform, printing each such line: the same sources
# build for Linux and for Windows only while the system is spoken to in one place. Run as:
# cmake -DSOURCE_DIR=<repository> -P check_system_headers.cmake
#
# Allowed everywhere: the C++ standard library's headers (a name without a dot: <vector>,
# <cstdio>) and the libraries the core is built on, which build for both.
set(libraries zlib.h pugixml.hpp)
# Every folder of src/ but these: the system's own, and the window's (Qt, and POSIX in files/).
set(exempt platform ui)
set(programs main.cpp main_cli.cpp)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
file(GLOB entries RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*")
set(folders)
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${SOURCE_DIR}/src/${entry}" AND NOT entry IN_LIST exempt)
        list(APPEND folders ${entry})
    endif()
endforeach()
foreach(folder IN LISTS exempt)
    if(NOT IS_DIRECTORY "${SOURCE_DIR}/src/${folder}")
        message(SEND_ERROR "src/${folder} is exempt from the check but does not exist")
    endif()
endforeach()
set(sources)
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/${folder}/*.h"
         "${SOURCE_DIR}/src/${folder}/*.cpp" "${SOURCE_DIR}/src/${folder}/*.inc")
    list(APPEND sources ${found})
endforeach()
list(APPEND sources ${programs})

set(faults 0)
foreach(source IN LISTS sources)
    file(STRINGS "${SOURCE_DIR}/src/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" header "${line}")
        if(header MATCHES "[./]" AND NOT header IN_LIST libraries)
            message(SEND_ERROR "src/${source}: system headers belong in src/platform "
                               "(add what is needed to platform/files.h): ${line}")
            math(EXPR faults "${faults} + 1")
        endif()
    endforeach()
endforeach()

if(faults GREATER 0)
    message(FATAL_ERROR "${faults} system header(s) outside src/platform")
endif()
list(LENGTH sources count)
message(STATUS "${count} files of the core and the command line, none including a system header")
