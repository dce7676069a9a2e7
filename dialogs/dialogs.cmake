# The rules and about windows and the hyperlink label of the about window.
qt_add_library(brinova_dialogs STATIC
  AboutBox.cpp AboutBox.h
  RulesWindow.cpp RulesWindow.h
  UrlLink.cpp UrlLink.h
  Contact.h
)
target_include_directories(brinova_dialogs PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brinova_dialogs PUBLIC brinova_look brinova_images Qt6::Widgets)
