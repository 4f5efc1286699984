#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"

namespace game {

// Base of every screen and popup: shown by activating, closed by a short exit, after which the
// object deactivates and runs the callbacks queued with Close(callback).
class BaseBox : public engine::Component {
public:
    static constexpr int BASE_INDEX_LAYER = 200;
    static inline int MaxIndex = BASE_INDEX_LAYER;

    bool isPopup = false;
    bool isSpaceCamera = true;
    std::string popupName;
    bool priority = false;
    int sortingOrder = 0;
    float closeDuration = 0.2f;

    virtual void Show();
    virtual void Close();
    virtual void Close(std::function<void()> callback);
    BaseBox* OnCloseWithAction(std::function<void()> callback);
    BaseBox* SetPriority();
    bool IsActive() const { return gameObject()->activeInHierarchy(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Observer of every show and close (the sim trace): (screen name, "show" | "close").
    using ScreenObserver = void (*)(const std::string& name, const char* action);
    static void SetScreenObserver(ScreenObserver o) { s_observer = o; }

    // Finds the one instance of a screen class, creating it from its template on first use.
    template <typename T>
    static T* SetupScreen(engine::Ref<T>& instance, const char* resourceName) {
        if (T* t = instance.Get()) return t;
        engine::GameObject* go = engine::Resources::Instantiate(resourceName, nullptr);
        T* t = go ? go->GetComponent<T>() : nullptr;
        instance = t;
        return t;
    }

private:
    engine::Routine Exit();
    void RunCloseCallbacks();
    std::vector<std::function<void()>> OnClose;
    static inline ScreenObserver s_observer = nullptr;
    bool _shown = false;
};

}  // namespace game
