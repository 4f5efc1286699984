#pragma once

namespace game {

// What the return-from-background rule needs of an app-open advertisement controller. The ad
// layer's show controller implements it (or an adapter component does).
class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;
    virtual void ShowIfAvailable() = 0;
};

}  // namespace game
