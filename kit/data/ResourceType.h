/*
 * Lists the stored resources and the names that go into their preference keys.
 */
#pragma once
#include <cstdint>

namespace kit {

enum class ResourceType : int32_t { None = 0, Money = 1 };

inline const char* ResourceTypeName(ResourceType t) { return t == ResourceType::Money ? "Money" : "None"; }

}  // namespace kit
