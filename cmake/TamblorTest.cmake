# The corpus of real workbooks and pictures made by other programs, read in place by the corpus
# tests. tools/build sets it to ../shared/corpus when that folder is there; left empty, no corpus
# test is built or registered, and every other test runs on the files under tests/data/.
set(TAMBLOR_CORPUS_DIR "" CACHE PATH "Folder of the shared test corpus (empty: no corpus tests)")
if(TAMBLOR_CORPUS_DIR AND NOT IS_DIRECTORY "${TAMBLOR_CORPUS_DIR}")
    message(FATAL_ERROR "TAMBLOR_CORPUS_DIR is ${TAMBLOR_CORPUS_DIR}, which is no folder")
endif()

# tamblor_add_test(NAME [CORPUS] SOURCES a.cpp ... LIBS lib ... [ENV VAR=value ...])
# One Qt Test executable per unit, run offscreen under CTest. A CORPUS test reads the corpus
# (TAMBLOR_CORPUS_DIR in its code, label "corpus") and exists only when the corpus is set.
function(tamblor_add_test name)
    cmake_parse_arguments(T "CORPUS" "" "SOURCES;LIBS;ENV" ${ARGN})
    if(T_CORPUS AND NOT TAMBLOR_CORPUS_DIR)
        return()
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE
        TAMBLOR_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
        TAMBLOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENV}"
        TIMEOUT 600)
    if(T_CORPUS)
        target_compile_definitions(${name} PRIVATE TAMBLOR_CORPUS_DIR="${TAMBLOR_CORPUS_DIR}")
        set_tests_properties(${name} PROPERTIES LABELS corpus)
    endif()
endfunction()
