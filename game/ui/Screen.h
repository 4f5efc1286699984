#pragma once
#include "game/ui/BaseBox.h"

namespace game {

// The lazy one-instance convention of every screen class: `T::Setup()` creates the screen from
// the template named `T::RESOURCE` on first use (or after it was destroyed) and returns it.
template <typename T>
class Screen : public BaseBox {
  public:
    static T* Setup() { return SetupScreen<T>(instance, T::RESOURCE); }

  private:
    static inline engine::Ref<T> instance;
};

}  // namespace game
