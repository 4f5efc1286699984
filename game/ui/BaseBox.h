#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"

namespace engine {
class Canvas;
}
namespace kit {
class UIAnimation;
}

namespace game {

// Base of every screen and popup. Show() activates the object and fades it in; Close() fades it
// out, after which the object deactivates, runs the callbacks queued with Close(callback) /
// OnCloseWithAction once, and (for popups) posts PopupClose. Each enable draws the screen above
// every screen enabled before it.
class BaseBox : public engine::Component {
  public:
    static constexpr int BASE_INDEX_LAYER = 200;
    static inline int MaxIndex = BASE_INDEX_LAYER;

    bool isPopup = false;
    bool isSpaceCamera = true;
    std::string popupName;
    bool priority = false;
    int sortingOrder = 0;

    virtual void Show();
    virtual void Close();
    virtual void Close(std::function<void()> callback);
    BaseBox* OnCloseWithAction(std::function<void()> callback);
    BaseBox* SetPriority();
    // Popups go through the scene's popup queue; other screens show at once.
    void SendShowRequest();
    bool IsActive() const;
    size_t PendingCloseCallbacks() const { return OnClose.size(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Canvas* canvas() const { return canvas_; }
    kit::UIAnimation* uiAnimation() const { return uiAnimation_; }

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

  protected:
    engine::Canvas* canvas_ = nullptr;
    kit::UIAnimation* uiAnimation_ = nullptr;

  private:
    void RunCloseCallbacks();
    std::vector<std::function<void()>> OnClose;
    static inline ScreenObserver s_observer = nullptr;
    bool shown_ = false;
};

}  // namespace game
