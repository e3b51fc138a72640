/*
 * Maps the start of a device sign-in to and from its JSON object, pairing each member with its
 * snake_case key. encode and decode use the same six keys, so a value written by encode reads back
 * equal.
 */
#include "VexoKit/Cloud/VexoDeviceSignInStart.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

Json JSONCoder<VexoDeviceSignInStart>::encode(const VexoDeviceSignInStart& v) {
    return JSONObjectWriter()
        .field("device_code", v.deviceCode)
        .field("user_code", v.userCode)
        .field("verification_uri", v.verificationURI)
        .field("verification_uri_complete", v.verificationURIComplete)
        .field("expires_in", v.expiresIn)
        .field("interval", v.interval)
        .take();
}

VexoDeviceSignInStart JSONCoder<VexoDeviceSignInStart>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // The keys are read in the struct's declaration order, since the braced list initialises its
    // six members by position.
    return {r.required<std::string>("device_code"),      r.required<std::string>("user_code"),
            r.required<std::string>("verification_uri"), r.required<std::string>("verification_uri_complete"),
            r.required<std::int64_t>("expires_in"),      r.required<std::int64_t>("interval")};
}

}  // namespace vexo
