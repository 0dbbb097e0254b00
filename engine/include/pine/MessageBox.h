#pragma once
// A modal message box over the window; in headless mode the message is logged instead.

#include <string>

namespace pine {

void showMessageBox(const std::string& title, const std::string& message);
// Headless runs log instead of opening a window.
void setMessageBoxHeadless(bool headless);
// Messages shown so far in this process (for tests and the script driver).
int messageBoxCount();

}  // namespace pine
