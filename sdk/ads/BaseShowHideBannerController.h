/*
 * Declares the component that asks for a banner while enabled; a subclass supplies the
 * ShouldShowBanner condition, which is passed to the hub on both enable and disable.
 */
#pragma once
#include "engine/core/Component.h"
#include "sdk/ads/AdTypes.h"

namespace sdk {

class BaseShowHideMrecController;

// Requests the banner while enabled and releases it when disabled.
class BaseShowHideBannerController : public engine::Component {
  public:
    bool showOnEnabled = true;
    BannerPosition position = BannerPosition::Bottom;
    // Not enough by itself: CollapsibleWanted also requires enough days since first open.
    bool showCollapsible = false;

    virtual bool ShouldShowBanner() const = 0;
    bool CollapsibleWanted() const;
    bool ShowOnEnable() const;
    void ForceHideBanner();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Null when Awake finds no such sibling; ShowOnEnable then returns showOnEnabled unchanged.
    BaseShowHideMrecController* showHideMrecController_ = nullptr;
};

}  // namespace sdk
