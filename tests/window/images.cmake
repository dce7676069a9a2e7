# Tests of the picture set and the button drawing rule; previews of every picture go to <build>/image-previews.
add_executable(test_images
  ${CMAKE_CURRENT_LIST_DIR}/images/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/Colours.h
  ${CMAKE_CURRENT_LIST_DIR}/images/ImageTableTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/CellImagesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/WindowImagesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/ButtonFaceTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/PreviewTest.cpp
)
target_link_libraries(test_images PRIVATE brinova_images Qt6::Gui GTest::gtest GTest::gmock)
target_compile_definitions(test_images PRIVATE BRINOVA_PREVIEW_DIR="${CMAKE_BINARY_DIR}/image-previews")
gtest_discover_tests(test_images DISCOVERY_TIMEOUT 60 TEST_SUFFIX "${BRINOVA_TEST_SUFFIX}"
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
