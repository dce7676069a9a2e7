# The main window (TForm1) with its layer panels, layer view and menu bar, and the game program.

qt_add_library(brinova_window STATIC
  LayerPanel.cpp LayerPanel.h
  LayerPanelAccessible.cpp LayerPanelAccessible.h
  LayerView.cpp LayerView.h
  ImageButton.cpp ImageButton.h
  FrameBevel.cpp FrameBevel.h
  MenuBar.cpp MenuBar.h
  MainWindow.cpp MainWindow.h
)
target_include_directories(brinova_window PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brinova_window PUBLIC
  brinova_engine brinova_levelsfile brinova_levelwindows brinova_dialogs brinova_images brinova_look Qt6::Widgets)

qt_add_executable(brinova main.cpp)
target_link_libraries(brinova PRIVATE brinova_window)
set_target_properties(brinova PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  WIN32_EXECUTABLE ON
  MACOSX_BUNDLE OFF)
