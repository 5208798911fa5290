# Run after a test binary is linked (cmake -P): lists its tests and writes the CTest file that runs
# them one process per suite, or per part of a suite of more than MAX_CASES cases, as PREFIX.Suite
# (PREFIX.Suite.1, .2 and on for the parts). A process per case paid a sanitized start for every
# case. Each group may take CASE_TIMEOUT seconds a case (and 300 at least); its COST, by which CTest
# starts the costly groups first, is its cases times CASE_COST.
#   -DBINARY=  -DPREFIX=  -DOUTPUT=  -DMAX_CASES=  -DCASE_TIMEOUT=  -DCASE_COST=
#   -DENV=a=b|c=d (entries of ENVIRONMENT)
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${BINARY} --gtest_list_tests RESULT_VARIABLE status OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors TIMEOUT 120)
if(NOT status EQUAL 0)
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "${BINARY} --gtest_list_tests failed (${status}):\n${listing}\n${errors}")
endif()

# "Suite." lines, each followed by its cases indented ("  Case" and, for value-parameterised ones,
# "  Case/0  # GetParam() = ...").
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite ${CMAKE_MATCH_1})
        list(APPEND suites ${suite})
        set(cases_${suite})
    elseif(line MATCHES "^  ([^ ]+)" AND DEFINED suite)
        list(APPEND cases_${suite} ${CMAKE_MATCH_1})
    endif()
endforeach()

set(script "# Written by cmake/TestGroups.cmake from ${BINARY} --gtest_list_tests. Do not edit.\n")
string(REPLACE "|" ";" env "${ENV}")
foreach(suite IN LISTS suites)
    list(LENGTH cases_${suite} count)
    # Parts of nearly equal size.
    math(EXPR parts "(${count} + ${MAX_CASES} - 1) / ${MAX_CASES}")
    math(EXPR per_part "(${count} + ${parts} - 1) / ${parts}")
    set(part 1)
    set(filter)
    set(taken 0)
    foreach(case IN LISTS cases_${suite})
        list(APPEND filter "${suite}.${case}")
        math(EXPR taken "${taken} + 1")
        if(taken EQUAL per_part OR taken EQUAL count)
            if(parts EQUAL 1)
                set(name "${PREFIX}.${suite}")
                set(pattern "${suite}.*")
            else()
                set(name "${PREFIX}.${suite}.${part}")
                string(REPLACE ";" ":" pattern "${filter}")
            endif()
            math(EXPR timeout "${taken} * ${CASE_TIMEOUT}")
            if(timeout LESS 300)
                set(timeout 300)
            endif()
            math(EXPR cost "${taken} * ${CASE_COST}")
            string(APPEND script "add_test([==[${name}]==] [==[${BINARY}]==] [==[--gtest_filter=${pattern}]==])\n"
                   "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${timeout} COST ${cost}")
            if(env)
                string(APPEND script " ENVIRONMENT [==[${env}]==]")
            endif()
            string(APPEND script ")\n")
            math(EXPR part "${part} + 1")
            math(EXPR count "${count} - ${taken}")
            set(filter)
            set(taken 0)
        endif()
    endforeach()
endforeach()
file(WRITE ${OUTPUT} "${script}")
