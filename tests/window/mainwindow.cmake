# Offscreen widget tests of the main window, its layer panels and view, and its menu bar.
add_executable(tst_mainwindow
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow/TestMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow/Support.cpp ${CMAKE_CURRENT_LIST_DIR}/mainwindow/Support.h
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow/LayerPanelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow/LayerViewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow/MainWindowTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow/MenuBarTest.cpp
)
target_link_libraries(tst_mainwindow PRIVATE brinova_window Qt6::Test GTest::gtest GTest::gmock)
gtest_discover_tests(tst_mainwindow DISCOVERY_TIMEOUT 60 TEST_SUFFIX "${BRINOVA_TEST_SUFFIX}"
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS mainwindow)
