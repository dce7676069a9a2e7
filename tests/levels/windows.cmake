# Offscreen widget tests of the level windows: submenu, editor, records table and record entry.
add_library(levelwindows_testsupport STATIC windows/LevelsFixture.cpp windows/LevelsFixture.h)
target_link_libraries(levelwindows_testsupport PUBLIC brinova_levelwindows Qt6::Test)
target_include_directories(levelwindows_testsupport PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/windows)

foreach(name levelcatalogue leveleditor records)
  add_executable(tst_${name} windows/tst_${name}.cpp)
  target_link_libraries(tst_${name} PRIVATE levelwindows_testsupport)
  add_test(NAME levelwindows.${name}${BRINOVA_TEST_SUFFIX} COMMAND tst_${name})
  set_tests_properties(levelwindows.${name}${BRINOVA_TEST_SUFFIX} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endforeach()
