#include "VexoKit/System/XcbTextProperty.hpp"

#include <optional>
#include <string_view>

#include "VexoKit/System/XcbReply.hpp"
#include "VexoKit/Text/X11Text.hpp"

namespace vexo {

namespace {

/// A property's bytes as read, the type they are in, and whether the property goes on past them.
struct RawProperty {
    std::string bytes;
    X11Text::Type type = X11Text::Type::other;
    bool cut = false;
};

X11Text::Type typeOf(xcb_connection_t* connection, xcb_atom_t type) {
    // STRING is one of the atoms every server predefines; the others have to be looked up.
    if (type == XCB_ATOM_STRING) return X11Text::Type::string;
    const auto reply = ownXcb(xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, type), nullptr));
    if (!reply) return X11Text::Type::other;
    const std::string_view name(xcb_get_atom_name_name(reply.get()),
                                static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
    if (name == "UTF8_STRING") return X11Text::Type::utf8String;
    if (name == "COMPOUND_TEXT") return X11Text::Type::compoundText;
    return X11Text::Type::other;
}

std::optional<RawProperty> readRaw(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    const auto reply = ownXcb(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, XcbTextProperty::maxBytes / 4),
        nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8) return std::nullopt;
    RawProperty raw;
    raw.bytes.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    raw.cut = reply->bytes_after > 0;
    raw.type = typeOf(connection, reply->type);
    return raw;
}

}  // namespace

std::string XcbTextProperty::windowClass(xcb_connection_t* connection, xcb_window_t window) {
    const auto raw = readRaw(connection, window, XCB_ATOM_WM_CLASS);
    if (!raw) return {};
    // The two halves end with a NUL each, which every encoding of these types keeps as it is.
    const auto split = raw->bytes.find('\0');
    if (split == std::string::npos) return {};
    std::string_view name = std::string_view(raw->bytes).substr(split + 1);
    bool cut = raw->cut;
    if (const auto end = name.find('\0'); end != std::string_view::npos) {
        name = name.substr(0, end);
        cut = false;
    }
    return X11Text::decode(name, raw->type, cut);
}

}  // namespace vexo
