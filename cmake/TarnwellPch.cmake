# Build time: every library and test program of tw_library takes the standard library, wx and
# GoogleTest headers from one of four precompiled headers ("hubs"), chosen by whether the target
# compiles against wx and whether it is a test program. A precompiled header serves only sources
# compiled with the flags it was made with, so each hub links what its users link: the threads,
# wx's definitions, GoogleTest's. A hub holds no header of ours: a change to the suite's own
# headers never rebuilds it.

option(TW_PRECOMPILED_HEADERS "Share precompiled standard, wx and GoogleTest headers" ON)

set(tw_pch_std <algorithm> <array> <atomic> <chrono> <cstdint> <cstdio> <cstdlib> <cstring>
    <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream>
    <string> <string_view> <thread> <utility> <vector>)
set(tw_pch_wx <wx/wx.h> <wx/dcgraph.h> <wx/graphics.h> <pango/pangocairo.h>)
set(tw_pch_gtest <gtest/gtest.h> <gmock/gmock.h>)

function(tw_pch_hub name)
    set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
    if(NOT EXISTS ${source})
        file(WRITE ${source} "// The source of a precompiled header that other targets use.\n")
    endif()
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${source})
    target_link_libraries(${name} PRIVATE ${ARGN} Threads::Threads)
endfunction()

# Whether target compiles against wx: tw_wx somewhere in what it links, directly or through
# the libraries it links.
function(tw_links_wx out target)
    set(pending ${target})
    set(seen)
    while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST seen OR NOT TARGET ${current})
            continue()
        endif()
        list(APPEND seen ${current})
        if(current STREQUAL "tw_wx")
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
        get_target_property(type ${current} TYPE)
        set(links)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${current} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        foreach(link IN LISTS links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            list(APPEND pending ${link})
        endforeach()
    endwhile()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

# Gives each target of tw_library its precompiled header (from tw_finish_modules).
function(tw_pch_assign targets)
    if(NOT TW_PRECOMPILED_HEADERS)
        return()
    endif()
    tw_pch_hub(tw_pch_plain)
    target_precompile_headers(tw_pch_plain PRIVATE ${tw_pch_std})
    tw_pch_hub(tw_pch_wx tw_wx)
    target_precompile_headers(tw_pch_wx PRIVATE ${tw_pch_std} ${tw_pch_wx})
    if(TW_TESTS)
        tw_pch_hub(tw_pch_test GTest::gtest GTest::gmock)
        target_precompile_headers(tw_pch_test PRIVATE ${tw_pch_std} ${tw_pch_gtest})
        tw_pch_hub(tw_pch_wx_test tw_wx GTest::gtest GTest::gmock)
        target_precompile_headers(tw_pch_wx_test PRIVATE ${tw_pch_std} ${tw_pch_wx}
                                  ${tw_pch_gtest})
    endif()
    foreach(target IN LISTS targets)
        tw_links_wx(wx ${target})
        set(hub tw_pch_plain)
        if(wx)
            set(hub tw_pch_wx)
        endif()
        if(target MATCHES "_tests$")
            string(APPEND hub "_test")
            string(REPLACE "_plain_test" "_test" hub ${hub})
        endif()
        set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM ${hub})
    endforeach()
endfunction()
