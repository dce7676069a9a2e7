# Helpers for the libraries that link no Qt: each is built once as it ships and,
# when BRINOVA_SANITIZE is on, once more under AddressSanitizer and UBSan so its
# tests can run both ways in the same ctest run.

set(BRINOVA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
if(BRINOVA_FUZZ)
  # The sanitized libraries also carry the fuzzer's coverage counters.
  list(APPEND BRINOVA_SANITIZER_FLAGS -fsanitize=fuzzer-no-link)
endif()

# brinova_plain_library(<name> SOURCES ... [LINKS ...])
# Defines <name> and, with sanitizers on, <name>_san.
function(brinova_plain_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  if(BRINOVA_SANITIZE)
    add_library(${name}_san STATIC ${ARG_SOURCES})
    target_include_directories(${name}_san PUBLIC ${PROJECT_SOURCE_DIR})
    set(san_links)
    foreach(dep IN LISTS ARG_LINKS)
      if(TARGET ${dep}_san)
        list(APPEND san_links ${dep}_san)
      else()
        list(APPEND san_links ${dep})
      endif()
    endforeach()
    target_link_libraries(${name}_san PUBLIC ${san_links})
    target_compile_options(${name}_san PUBLIC ${BRINOVA_SANITIZER_FLAGS})
    target_link_options(${name}_san PUBLIC ${BRINOVA_SANITIZER_FLAGS})
  endif()
endfunction()

# brinova_plain_test(<name> SOURCES ... LINKS ...)
# A GoogleTest program over plain libraries; with sanitizers on, a twin
# <name>_san links the sanitized libraries. Tests run in the build directory's
# tests/data copy-free: fixtures are found through BRINOVA_TEST_DATA.
function(brinova_plain_test name)
  if(BRINOVA_GUI_ONLY)
    return()  # the plain tests have their own sanitized twins in the main build
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  set(variants "${name}")
  if(BRINOVA_SANITIZE)
    list(APPEND variants "${name}_san")
  endif()
  foreach(exe IN LISTS variants)
    add_executable(${exe} ${ARG_SOURCES})
    set(links)
    foreach(dep IN LISTS ARG_LINKS)
      if(exe MATCHES "_san$" AND TARGET ${dep}_san)
        list(APPEND links ${dep}_san)
      else()
        list(APPEND links ${dep})
      endif()
    endforeach()
    target_link_libraries(${exe} PRIVATE ${links} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${exe} PRIVATE BRINOVA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    if(exe MATCHES "_san$")
      target_compile_options(${exe} PRIVATE ${BRINOVA_SANITIZER_FLAGS})
      target_link_options(${exe} PRIVATE ${BRINOVA_SANITIZER_FLAGS})
      gtest_discover_tests(${exe} TEST_SUFFIX ".san" DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1")
    else()
      gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60)
    endif()
  endforeach()
endfunction()
