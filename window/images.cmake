# The picture set (XPM pixel maps compiled in as Qt resources) and the button drawing rule.
qt_add_library(brinova_images STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ImageSet.cpp ${CMAKE_CURRENT_LIST_DIR}/ImageSet.h
  ${CMAKE_CURRENT_LIST_DIR}/ButtonFace.cpp ${CMAKE_CURRENT_LIST_DIR}/ButtonFace.h
  ${CMAKE_CURRENT_LIST_DIR}/CaptionButton.cpp ${CMAKE_CURRENT_LIST_DIR}/CaptionButton.h
)
target_include_directories(brinova_images PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brinova_images PUBLIC brinova_look Qt6::Widgets)

file(GLOB brinova_image_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/images/*.xpm)
qt_add_resources(brinova_images "brinova_pictures"
  PREFIX "/images"
  BASE ${PROJECT_SOURCE_DIR}/resources/images
  FILES ${brinova_image_files}
)
