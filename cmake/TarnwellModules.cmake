# One static library per module folder, named after the folder (vanto/core -> vanto_core).
# Sources are the folder's *.cpp files; tests are tests/*.cpp, built into one test executable
# per library and run by ctest.

function(tw_module_name out dir)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    string(REPLACE "/" "_" name ${rel})
    set(${out} ${name} PARENT_SCOPE)
endfunction()

# tw_library([LIBS lib...] [TEST_LIBS lib...] [OWN_TEST_MAIN])
# With OWN_TEST_MAIN a library of TEST_LIBS provides main() (GUI tests start wx there); each
# such test takes one display of the pool of make test. Every target gets its precompiled
# header from TarnwellPch.cmake.
function(tw_library)
    cmake_parse_arguments(ARG "OWN_TEST_MAIN" "" "LIBS;TEST_LIBS" ${ARGN})
    tw_module_name(name ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        # A module of headers only so far: others can include and link it already.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_LIBS} Threads::Threads)
        return()
    endif()
    add_library(${name} STATIC ${sources})
    set_property(GLOBAL APPEND PROPERTY TW_MODULE_TARGETS ${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} Threads::Threads)
    # The framework libraries call each other both ways (the core takes its locks and threads
    # from the system layer): repeat them on the link line often enough to resolve the cycle.
    set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
    if(TW_TESTS)
        file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
        if(tests)
            add_executable(${name}_tests ${tests})
            set_property(GLOBAL APPEND PROPERTY TW_MODULE_TARGETS ${name}_tests)
            set(test_main GTest::gtest_main)
            set(display_group)
            if(ARG_OWN_TEST_MAIN)
                set(test_main)
                # A GUI test has a display of its own: windows of two tests on one display can
                # cover each other, so the pixels a test reads back or the window a click
                # reaches would be another test's. make test hands out one display of its pool
                # (scripts/run-tests.sh) to each GUI test; the tests without windows run beside.
                set(display_group RESOURCE_GROUPS display:1 LABELS gui)
            endif()
            target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_LIBS}
                                  GTest::gtest GTest::gmock ${test_main})
            # Every test process starts through the launcher: a temporary folder of its own
            # inside the build tree, and the display ctest gave it (gtest_discover_tests runs a
            # test program through this property).
            set_property(TARGET ${name}_tests PROPERTY CROSSCOMPILING_EMULATOR
                         ${PROJECT_SOURCE_DIR}/scripts/test-launcher.sh ${CMAKE_BINARY_DIR}/t)
            # The heaviest tests (archives past 4 GiB checked by outside tools) take a minute or
            # more on a busy machine; the limit only catches a test that hangs.
            gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
                                 PROPERTIES TIMEOUT 300 ${display_group})
        endif()
    endif()
endfunction()
