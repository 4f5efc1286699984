#pragma once
#include <string>

#include "engine/core/Component.h"
#include "sdk/util/Event.h"

namespace sdk {

// Asks the store for an immediate update when remote configuration names a newer version.
class InAppUpdateController : public engine::Component {
  public:
    static InAppUpdateController* Instance() { return s_instance; }
    bool Loading() const { return loading; }
    bool IsUpdateAvailable() const { return isUpdateAvailable; }
    void StartUpdate();
    Event<> OnAppNotUpdated;

    // Dotted version numbers compared part by part (1.2.9 < 1.2.10); missing parts count as 0.
    static int CompareVersions(const std::string& a, const std::string& b);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine Check();
    engine::Routine RunUpdate();
    static inline InAppUpdateController* s_instance = nullptr;
    bool loading = false;
    bool isUpdateAvailable = false;
    bool storeAnswered_ = false;
    bool updateEnded_ = false;
};

}  // namespace sdk
