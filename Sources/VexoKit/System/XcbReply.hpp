#pragma once

#include <cstdlib>
#include <memory>

namespace vexo {

/// What libxcb hands out (replies, events, errors) is the caller's to release with free().
struct XcbFree {
    void operator()(void* pointer) const noexcept { std::free(pointer); }
};

/// An owned reply, event or error of libxcb; null when the request failed.
template <class Reply>
using XcbReply = std::unique_ptr<Reply, XcbFree>;

/// Takes over a reply, event or error (which may be null).
template <class Reply>
XcbReply<Reply> ownXcb(Reply* reply) {
    return XcbReply<Reply>(reply);
}

}  // namespace vexo
