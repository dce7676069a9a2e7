# The Qt side of the levels: the Levels submenu, the level editor, the records table and the record entry.
qt_add_library(brinova_levelwindows STATIC
  DialogParts.cpp DialogParts.h
  SpinEdit.cpp SpinEdit.h
  NameEdit.cpp NameEdit.h
  LevelCatalogue.cpp LevelCatalogue.h
  LevelEditor.cpp LevelEditor.h
  RecordsWindow.cpp RecordsWindow.h
  RecordEntry.cpp RecordEntry.h
)
target_include_directories(brinova_levelwindows PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brinova_levelwindows PUBLIC brinova_levelsfile brinova_engine brinova_look brinova_images Qt6::Widgets)
