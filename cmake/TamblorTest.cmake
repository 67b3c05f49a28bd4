# tamblor_add_test(NAME SOURCES a.cpp ... LIBS lib ... [ENV VAR=value ...])
# One Qt Test executable per unit, run offscreen under CTest.
function(tamblor_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    target_compile_definitions(${name} PRIVATE
        TAMBLOR_SHARED_DIR="${CMAKE_SOURCE_DIR}/../shared"
        TAMBLOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENV}"
        TIMEOUT 600)
endfunction()
