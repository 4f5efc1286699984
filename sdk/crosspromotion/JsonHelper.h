#pragma once
#include <string>
#include <vector>

#include "sdk/crosspromotion/HBTAd.h"

namespace sdk {

// The cross-promotion list as JSON: a bare array of promoted-app objects.
class JsonHelper {
  public:
    // False (and `out` empty) when the text is not an array of objects; members that are missing
    // or of another type keep their defaults.
    static bool getJsonArray(const std::string& text, std::vector<HBTAd>& out);
    static std::string arrayToJson(const std::vector<HBTAd>& ads);
};

}  // namespace sdk
