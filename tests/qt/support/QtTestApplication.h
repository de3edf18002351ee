#pragma once

#include <gtest/gtest.h>

namespace dorimo::qttest {

// Makes a QApplication live from before the first test to after the last, and be gone before
// the program's exit handlers run (Qt's input devices must not outlive it). Call it once per
// test program, from a namespace-scope initialiser:
//   const auto* const kQtApplication = dorimo::qttest::AddQtApplication("my_tests");
::testing::Environment* AddQtApplication(const char* programName);

}  // namespace dorimo::qttest
