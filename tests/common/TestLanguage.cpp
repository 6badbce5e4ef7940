// The tests assert on the interface's own (Chinese) texts, whatever language the machine that
// runs them uses: every test program, and every program it starts, begins in Chinese. A test
// about another language sets that language itself.

#include <cstdlib>

namespace {

const bool ChineseInterface = [] {
  unsetenv("LANGUAGE");
  setenv("LC_ALL", "zh_CN.UTF-8", 1);
  return true;
}();

}  // namespace
