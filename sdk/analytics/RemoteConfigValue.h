#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace sdk {

// A remote-configuration value: boolean, integer, floating or text.
using RemoteConfigValue = std::variant<bool, int64_t, double, std::string>;
using RemoteConfigValues = std::map<std::string, RemoteConfigValue>;

// Conversions used by the typed getters; a value that does not convert gives the type's zero.
bool RemoteConfigToBool(const RemoteConfigValue& v);
int64_t RemoteConfigToLong(const RemoteConfigValue& v);
double RemoteConfigToDouble(const RemoteConfigValue& v);
std::string RemoteConfigToString(const RemoteConfigValue& v);

}  // namespace sdk
