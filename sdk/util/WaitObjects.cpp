/*
 * Hands out one shared one-second wait, built on first use.
 */
#include "sdk/util/WaitObjects.h"

namespace sdk {

const engine::WaitForSecondsRealtime& WaitObjects::WaitForOneSecond() {
    static const engine::WaitForSecondsRealtime w(1.0f);
    return w;
}

}  // namespace sdk
