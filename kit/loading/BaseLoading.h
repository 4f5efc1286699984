#pragma once
#include "engine/core/Component.h"

namespace kit {

// The loading scene's sequence: count the launch, start what must load, pace a partly simulated
// progress bar, then hand over. Subclasses say what loads and how progress shows.
class BaseLoading : public engine::Component {
public:
    float maxTimeLoad = 5;  // the bar would fill on its own over this time
    float minTimeLoad = 2;  // the earliest it may jump ahead

    void Start() override;

protected:
    virtual engine::Routine Loading();
    virtual void CheckOpen();
    virtual engine::Routine OnStartLoad() = 0;
    virtual void OnLoadDone() = 0;
    virtual void OnChangePercent(float percent) = 0;
    virtual bool ShouldLoadFaster() = 0;
};

}  // namespace kit
