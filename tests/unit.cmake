# Unit and widget tests of the program's own code.
quorvane_test(tst_channeltable tst_channeltable.cpp)
quorvane_test(tst_rules tst_rules.cpp)
quorvane_test(tst_sendhttp tst_sendhttp.cpp support/AnswerServer.h)
quorvane_test(tst_channellist tst_channellist.cpp support/AnswerServer.h support/DialogRecorder.h)
quorvane_test(tst_listitems tst_listitems.cpp)
quorvane_test(tst_mainwindow tst_mainwindow.cpp support/AnswerServer.h support/DialogRecorder.h)
