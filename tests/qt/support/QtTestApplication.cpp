#include "qt/support/QtTestApplication.h"

#include <QApplication>

#include <memory>
#include <string>

namespace dorimo::qttest {
namespace {

class QtApplicationEnvironment : public ::testing::Environment {
  public:
    explicit QtApplicationEnvironment(const char* programName) : name_(programName) {}

    void SetUp() override { application_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { application_.reset(); }

  private:
    // QApplication keeps the references to argc and argv, so they live as long as it does.
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {name_.data(), nullptr};
    std::unique_ptr<QApplication> application_;
};

}  // namespace

::testing::Environment* AddQtApplication(const char* programName) {
    return ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment(programName));
}

}  // namespace dorimo::qttest
