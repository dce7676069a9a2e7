# Tests of the levels file; the fixtures are in tests/data.
brinova_plain_test(levelsfile_test SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/levelsfile/ReadersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/levelsfile/AppendLevelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/levelsfile/SaveRecordTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/levelsfile/FailuresTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/levelsfile/ReadOnlyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/levelsfile/Cp1251Test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/levelsfile/ShippedLevelsTest.cpp
  LINKS brinova_levelsfile
)
foreach(exe levelsfile_test levelsfile_test_san)
  if(TARGET ${exe})
    target_compile_definitions(${exe} PRIVATE BRINOVA_SHIPPED_LEVELS="${PROJECT_SOURCE_DIR}/resources/Levels.txt")
  endif()
endforeach()
