# The build without the window (TESSAVO_WINDOW off), included from the top CMakeLists.txt: the
# Qt-free libraries, the command line as a program of its own (src/main_cli.cpp) and their tests.
# For Windows (cmake/mingw-w64-x86_64.cmake) every program is linked statically, tessavo.exe
# needs no DLL beside it, and cpack makes the zip for Windows users.

if(WIN32)
    # The C++ and threads runtimes linked in: one file to copy, for the tests under wine too.
    add_link_options(-static)
    # The zlib that Debian builds for Windows, linked in whole.
    set(ZLIB_USE_STATIC_LIBS ON)
endif()

# Every library of src/ but the window's, so that one added beside them comes along.
file(GLOB libraries RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*/CMakeLists.txt)
foreach(library IN LISTS libraries)
    get_filename_component(folder ${library} DIRECTORY)
    if(NOT folder STREQUAL "ui")
        add_subdirectory(src/${folder})
    endif()
endforeach()

add_executable(tessavo src/main_cli.cpp)
target_link_libraries(tessavo PRIVATE tessavo_cli tessavo_platform tessavo_warnings)

if(CMAKE_CROSSCOMPILING AND WIN32 AND TESSAVO_WINE AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    # Quiet, with a Windows of its own inside the build, and no screen wanted.
    set(CMAKE_CROSSCOMPILING_EMULATOR env -u DISPLAY WINEDEBUG=-all
        WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDLLOVERRIDES=mscoree,mshtml=d ${TESSAVO_WINE})
endif()

if(TESSAVO_TESTS)
    enable_testing()
    add_subdirectory(tests)
endif()

# tessavo.exe, the licence and a README of the options, in
# tessavo-cli-VERSION-windows-x86_64.zip.
if(WIN32)
    install(TARGETS tessavo RUNTIME DESTINATION .)
    install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt.in
        ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_NAME tessavo-cli)
    set(CPACK_PACKAGE_VENDOR "The Tessavo developers")
    set(CPACK_PACKAGE_FILE_NAME tessavo-cli-${PROJECT_VERSION}-windows-x86_64)
    set(CPACK_STRIP_FILES ON)
    include(CPack)
endif()
