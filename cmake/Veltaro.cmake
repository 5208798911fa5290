# A library made of every source below a folder. Folders are owned by one layer each, so a
# glob keeps the lists in step without a hand-kept file list per folder. EXCLUDE: a subfolder left
# out (built as a library of its own).
function(veltaro_library name dir)
    cmake_parse_arguments(ARG "" "EXCLUDE" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "/${dir}/${ARG_EXCLUDE}/")
    endif()
    if(sources)
        add_library(${name} STATIC ${sources})
    else()
        add_library(${name} INTERFACE)
    endif()
    get_target_property(kind ${name} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    else()
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    endif()
endfunction()

# Headers that most sources of a target include and that cost most to read (the standard library's,
# gtest's, the JSON and HTTP libraries', the UI's), read once per target into a precompiled header.
option(VELTARO_PCH "Precompile the headers most sources include" ON)
function(veltaro_precompile target)
    if(VELTARO_PCH)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# One gtest binary per test folder. Its tests are listed once it is linked and run by CTest a process
# per suite (cmake/TestGroups.cmake): NAME minus "test_", then the suite, e.g. client_found.HubTest.
# ENV: environment entries for every test of the binary. GROUP: the most cases a process runs (24).
# CASE_COST: how costly a case is beside the others (1), for the order CTest starts them in.
set(VELTARO_TEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestGroups.cmake)
function(veltaro_test_binary name dir)
    cmake_parse_arguments(ARG "" "GROUP;CASE_COST" "LIBS;ENV" ${ARGN})
    if(NOT ARG_GROUP)
        set(ARG_GROUP 24)
    endif()
    if(NOT ARG_CASE_COST)
        set(ARG_CASE_COST 1)
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    # Tests find the pictures and files beside them, as the program does.
    add_dependencies(${name} veltaro_resources)
    # The harness's precompiled header (tests/CMakeLists.txt).
    if(VELTARO_PCH)
        target_precompile_headers(${name} REUSE_FROM veltaro_test_support)
    endif()

    string(REGEX REPLACE "^test_" "" prefix ${name})
    string(REPLACE ";" "|" env "${ARG_ENV}")
    set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_groups.cmake)
    add_custom_command(
        TARGET ${name} POST_BUILD
        BYPRODUCTS ${tests_file}
        COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:${name}> -DPREFIX=${prefix} -DOUTPUT=${tests_file}
                -DMAX_CASES=${ARG_GROUP} -DCASE_TIMEOUT=60 -DCASE_COST=${ARG_CASE_COST} "-DENV=${env}" -P
                ${VELTARO_TEST_GROUPS_SCRIPT}
        VERBATIM)
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
    file(WRITE ${include_file}
         "if(EXISTS [==[${tests_file}]==])\n"
         "    include([==[${tests_file}]==])\n"
         "else()\n"
         "    add_test([==[${prefix}.NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
