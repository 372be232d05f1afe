# wxWidgets (GTK 3) and the Pango/cairo libraries beneath it. Only the GUI back end
# (vanto/gui/win32), the wx image handlers (wxjng) and their tests link them.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)

add_library(tw_wx INTERFACE)
target_include_directories(tw_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(tw_wx INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(tw_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(tw_wx INTERFACE ${wxWidgets_LIBRARIES} PkgConfig::PANGOCAIRO)

# A library once precompiled the wx headers for itself here. Every target of tw_library now
# takes them from the shared precompiled headers (TarnwellPch.cmake), which a call still left
# in a folder's CMakeLists.txt keeps: it adds nothing of its own.
function(tw_wx_precompile target)
    if(NOT TARGET ${target})
        message(FATAL_ERROR "tw_wx_precompile: no target ${target}")
    endif()
endfunction()
