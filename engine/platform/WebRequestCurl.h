#pragma once
#include <string>

namespace engine {

// For tests only: stops the transfers in flight and opens the HTTP client library again from
// `soname` (empty: the usual one), so a test can see what a machine without it does.
void LoadCurlForTests(const std::string& soname);

}  // namespace engine
