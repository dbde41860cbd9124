#pragma once

#include <functional>
#include <string>

namespace torvane_test {

// Runs work in a child process as a user whom file modes bind, and returns
// what work returned. Root reads and writes any file whatever its mode, so
// a child of root becomes the user and group "nobody" (65534) first; any
// other user stays who it is. The text says so when the child could not
// become that user, threw, or ended without an answer.
std::string as_ordinary_user(const std::function<std::string()>& work);

}
