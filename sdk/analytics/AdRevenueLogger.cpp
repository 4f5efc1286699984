/*
 * Sends one paid impression to two receivers, first as an analytics event and then as an
 * attribution record.
 */
#include "sdk/analytics/AdRevenueLogger.h"

#include "sdk/analytics/CloudServiceManager.h"
#include "sdk/mmp/MMPManager.h"

namespace sdk {

// Nothing is filtered or merged, so a second call with the same impression counts its revenue
// twice.
void AdRevenueLogger::LogAdsRevenueEvent(const Impression& i) {
    CloudServiceManager::Instance().LogEvent("ad_impression", {{"ad_platform", i.platform},
                                                               {"ad_source", i.source},
                                                               {"ad_unit_name", i.unitName},
                                                               {"ad_format", i.format},
                                                               {"value", i.value},
                                                               {"currency", "USD"},
                                                               {"placement", i.placement}});
    // Platform and format go only into the event. No currency is passed here, while the event
    // states USD, so the value must already be in dollars.
    MMPManager::Instance().LogMediationRevenue(i.source, i.unitName, i.placement, i.value);
}

}  // namespace sdk
