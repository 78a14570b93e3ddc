# Unit and widget tests of the program's own code.
quorvane_test(tst_channeltable tst_channeltable.cpp)
quorvane_test(tst_rules tst_rules.cpp)
quorvane_test(tst_sendhttp tst_sendhttp.cpp support/AnswerServer.h)
quorvane_test(tst_channellist tst_channellist.cpp support/AnswerServer.h support/DialogRecorder.h)
quorvane_test(tst_listitems tst_listitems.cpp)
quorvane_test(tst_mainwindow tst_mainwindow.cpp support/AnswerServer.h support/DialogRecorder.h)
# The fake media libraries are built for Linux (fakevlc/fakevlc.cmake).
if(UNIX AND NOT APPLE)
  quorvane_test(tst_player tst_player.cpp support/AnswerServer.h support/ProgramFixture.h)
  target_link_libraries(tst_player PRIVATE fakevlc_dirs)
  quorvane_test(tst_playerinit tst_playerinit.cpp support/AnswerServer.h support/ProgramFixture.h)
  target_link_libraries(tst_playerinit PRIVATE fakevlc_dirs)
  # Both put a media library into the "units" folder beside the test programs.
  set_tests_properties(tst_vlcbinding tst_playerinit PROPERTIES RESOURCE_LOCK units_folder)
endif()
add_executable(tst_demoservice tst_demoservice.cpp)
target_link_libraries(tst_demoservice PRIVATE quorvane_demo Qt6::Test)
add_test(NAME tst_demoservice COMMAND tst_demoservice)
