#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "kit/events/EventParam.h"

namespace game {

class LevelData;

// Loads one level template at a time ("<path><n>") and destroys the previous one first.
class BaseLevelController : public engine::Component {
public:
    std::string path = "Levels/Level";
    std::string pathLevelTutorial = "LevelsTutorial/Level";
    int level = 0;
    engine::Ref<LevelData> levelObject;

    using Observer = std::function<void(const kit::EventParam&)>;
    virtual LevelData* LoadLevel(int level, bool isTutorial);
    virtual void DestroyLevel();

    void RegisterListenerBeginLoad(const void* owner, Observer cb) { Add(_onBeginLoad, owner, std::move(cb)); }
    void RegisterListenerFinishLoad(const void* owner, Observer cb) { Add(_onFinishLoad, owner, std::move(cb)); }
    void RegisterListenerBeginDestroy(const void* owner, Observer cb) { Add(_onBeginDestroy, owner, std::move(cb)); }
    void RegisterListenerFinishDestroy(const void* owner, Observer cb) { Add(_onFinishDestroy, owner, std::move(cb)); }
    void RemoveListenerBeginLoad(const void* owner) { Remove(_onBeginLoad, owner); }
    void RemoveListenerFinishLoad(const void* owner) { Remove(_onFinishLoad, owner); }
    void RemoveListenerBeginDestroy(const void* owner) { Remove(_onBeginDestroy, owner); }
    void RemoveListenerFinishDestroy(const void* owner) { Remove(_onFinishDestroy, owner); }

private:
    struct Entry {
        const void* owner;
        Observer cb;
    };
    static void Add(std::vector<Entry>& list, const void* owner, Observer cb) { list.push_back({owner, std::move(cb)}); }
    static void Remove(std::vector<Entry>& list, const void* owner);
    static void Invoke(const std::vector<Entry>& list, int level);

    std::vector<Entry> _onBeginLoad, _onFinishLoad, _onBeginDestroy, _onFinishDestroy;
};

class LevelController : public BaseLevelController {
public:
    void Revive();
};

}  // namespace game
