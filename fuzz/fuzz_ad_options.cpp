// The simulated advertising network's options ("--ads offline,nofill=rewarded,..."):
// any text gives options or an error text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ads/ad_network_options.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    if (!engine::parseAdNetworkOptions(fuzz::text(data, size), &error) && error.empty())
        fuzz::fail("options were refused without an error text");
    return 0;
}
