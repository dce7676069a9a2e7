# Offscreen tests of what assistive technology sees: the accessibility tree of every window, before and after play.
add_executable(tst_accessibility
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow/TestMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow/Support.cpp ${CMAKE_CURRENT_LIST_DIR}/mainwindow/Support.h
  ${CMAKE_CURRENT_LIST_DIR}/accessibility/Tree.cpp ${CMAKE_CURRENT_LIST_DIR}/accessibility/Tree.h
  ${CMAKE_CURRENT_LIST_DIR}/accessibility/LayerPanelTreeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/accessibility/ControlNamesTest.cpp
)
target_include_directories(tst_accessibility PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mainwindow)
target_link_libraries(tst_accessibility PRIVATE brinova_window Qt6::Test GTest::gtest GTest::gmock)
gtest_discover_tests(tst_accessibility DISCOVERY_TIMEOUT 60 TEST_SUFFIX "${BRINOVA_TEST_SUFFIX}"
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS accessibility)

# The same events through Qt's own path, with the desktop's accessibility bus switched on under Xvfb.
add_executable(tst_accessibility_bridge
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow/TestMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow/Support.cpp ${CMAKE_CURRENT_LIST_DIR}/mainwindow/Support.h
  ${CMAKE_CURRENT_LIST_DIR}/accessibility/BridgeTest.cpp
)
target_include_directories(tst_accessibility_bridge PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mainwindow)
target_link_libraries(tst_accessibility_bridge PRIVATE brinova_window Qt6::Test GTest::gtest GTest::gmock)
add_test(NAME accessibility_bridge${BRINOVA_TEST_SUFFIX}
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/accessibility/bridge.sh $<TARGET_FILE:tst_accessibility_bridge>)
set_tests_properties(accessibility_bridge${BRINOVA_TEST_SUFFIX} PROPERTIES TIMEOUT 60 LABELS accessibility)
