# One static library per module folder, named after the folder (vanto/core -> vanto_core).
# Sources are the folder's *.cpp files; tests are tests/*.cpp, built into one test executable
# per library and run by ctest.

function(tw_module_name out dir)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    string(REPLACE "/" "_" name ${rel})
    set(${out} ${name} PARENT_SCOPE)
endfunction()

# Unity builds: each library and each test program compiles its sources in batches, one
# compiler run per batch, so that the headers of a batch are read once. A change to one source
# recompiles its batch. Names at file scope (anonymous namespaces, static functions and
# constants) are seen by the other sources of the batch: where two sources of a batch define
# the same one, scripts/unity-collisions.py takes the later source out of the batches when
# CMake configures (it is compiled by itself then); a precise name keeps it in.
option(TW_UNITY_BUILD "Compile each library and test program in batches of sources" ON)
set(TW_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of a unity build")
# Targets compiled one source at a time, each with the reason.
set(TW_UNITY_EXCLUDED
    # A program takes from an archive only the objects it needs, and with them their static
    # texts, which make the framework's object registry while the program starts. In batches,
    # the core's test program would take the framework data's static texts too, and its
    # registry teardown test needs a registry that only the test makes.
    vanto_data
)
# Sources compiled by themselves for a clash the script does not see, each with the reason.
set(TW_UNITY_ALONE
    # The tests of vanto/data link a create() of their own in its place: it has to stay an
    # object file of its own in the library's archive.
    vanto/win32/TemporaryFiles.cpp
    # vorx/engine has two overloads of localPathOf and of fileLocatorOf in two headers
    # (LocatorText.h, ProjectSource.h) that answer different types: with both headers in one
    # batch these sources would call the other one.
    vorx/engine/Install.cpp
    vorx/engine/tests/AudioStreamTests.cpp
    vorx/engine/tests/UdfVolumeTests.cpp
    kelvad/backup/mobile/tests/StatusFileDiscTests.cpp
    # Their own names are those of others that another source's using-directive or
    # using-declaration makes visible (kStartModeContinue, pelk2::testsupport::kBlankCdR, the
    # test support's waitFor).
    kelvad/taskpages/InsertDiscTexts.cpp
    kelvad/taskpages/tests/InsertDiscEvaluationTests.cpp
    kelvad/app/tests/AudioPlayerTests.cpp
    # kelvad/shellviews and kelvad/taskpages both define a class CShellIconCache; a program
    # links the one of the object file it takes first, and a batch would bring both.
    kelvad/shellviews/ShellIconCache.cpp
    kelvad/taskpages/ShellFolderUtils.cpp
)

# Called once, after every module folder (tw_finish_modules).
function(tw_unity_assign targets)
    if(NOT TW_UNITY_BUILD)
        return()
    endif()
    set(always_alone)
    foreach(source IN LISTS TW_UNITY_ALONE)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
        list(APPEND always_alone ${source})
    endforeach()
    # The sources that can join a batch, in the order CMake batches them, for the script.
    set(listing)
    set(unity_targets)
    foreach(target IN LISTS targets)
        if(target IN_LIST TW_UNITY_EXCLUDED)
            continue()
        endif()
        list(APPEND unity_targets ${target})
        get_target_property(sources ${target} SOURCES)
        get_target_property(dir ${target} SOURCE_DIR)
        set(alone)
        foreach(source IN LISTS sources)
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
            cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${source} in_build_tree)
            # A generated source (data tables) is compiled by itself: it does not exist yet to
            # be read when CMake configures a new build tree.
            if(in_build_tree OR source IN_LIST always_alone)
                list(APPEND alone ${source})
            else()
                string(APPEND listing "${target}\t${source}\n")
            endif()
        endforeach()
        set(TW_UNITY_ALONE_${target} ${alone})
    endforeach()
    set(listing_file ${CMAKE_BINARY_DIR}/unity/sources.txt)
    set(skip_file ${CMAKE_BINARY_DIR}/unity/skip.cmake)
    file(WRITE ${listing_file} "${listing}")
    execute_process(COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/unity-collisions.py
                            ${listing_file} ${TW_UNITY_BATCH_SIZE} ${skip_file}
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "scripts/unity-collisions.py failed")
    endif()
    include(${skip_file})
    foreach(target IN LISTS unity_targets)
        set(alone ${TW_UNITY_SKIP_${target}} ${TW_UNITY_ALONE_${target}})
        if(alone)
            set_source_files_properties(${alone} TARGET_DIRECTORY ${target}
                                        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                              UNITY_BUILD_BATCH_SIZE ${TW_UNITY_BATCH_SIZE})
    endforeach()
endfunction()

# Called once, after every module folder: precompiled headers and unity builds.
function(tw_finish_modules)
    get_property(targets GLOBAL PROPERTY TW_MODULE_TARGETS)
    tw_pch_assign("${targets}")
    tw_unity_assign("${targets}")
endfunction()

# tw_library([LIBS lib...] [TEST_LIBS lib...] [OWN_TEST_MAIN])
# With OWN_TEST_MAIN a library of TEST_LIBS provides main() (GUI tests start wx there); each
# such test takes one display of the pool of make test. Every target gets its precompiled
# header from TarnwellPch.cmake and, unless TW_UNITY_EXCLUDED names it, a unity build.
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
