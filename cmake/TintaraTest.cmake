# tintara_add_test(NAME name SOURCES ... LIBS ...)
# One test binary per area; every gtest case becomes its own ctest entry so ctest -j spreads them.
find_package(GTest REQUIRED)
include(GoogleTest)

function(tintara_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} tintara_test_support GTest::gtest GTest::gmock)
  if(NOT "tintara_test_main" IN_LIST T_LIBS AND NOT "tintara_gpu_test_main" IN_LIST T_LIBS)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${T_NAME} PRIVATE
    TINTARA_TEST_ASSETS="${TINTARA_SOURCE_ASSETS}"
    TINTARA_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;TINTARA_ASSETS=${TINTARA_SOURCE_ASSETS}")
endfunction()
