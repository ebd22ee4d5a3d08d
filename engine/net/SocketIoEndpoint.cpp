/*
 * Splits a server URL into host, port, path, query and a TLS flag, and puts these back together
 * for the WebSocket handshake. Parse cuts the text from left to right: scheme, authority, then
 * path and query, with the fragment dropped. It works on a local result and assigns it at the end,
 * so a failed call leaves the caller's endpoint untouched and sets only the error text. Target and
 * HostHeader rely on the checks made there.
 */
#include "engine/net/SocketIoEndpoint.hpp"

#include <algorithm>
#include <cctype>

namespace engine::net {
namespace {
// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 0x7f can be as plain char.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool IsHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}
}  // namespace

bool SocketIoEndpoint::Parse(std::string_view url, SocketIoEndpoint& out, std::string& error) {
    SocketIoEndpoint result;
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        error = "server address has no scheme (expected http://, https://, ws:// or wss://)";
        return false;
    }
    const std::string scheme = Lower(url.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "ws" && scheme != "https" && scheme != "wss") {
        error = "unknown scheme '" + scheme + "' (expected http://, https://, ws:// or wss://)";
        return false;
    }
    result.secure = scheme == "https" || scheme == "wss";
    // Must come before the port is read, since an explicit port overrides this default.
    if (result.secure) result.port = 443;
    std::string_view rest = url.substr(schemeEnd + 3);
    const auto authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    rest = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    // Looks at the authority only, so an '@' in the path or query is allowed.
    if (authority.find('@') != std::string_view::npos) {
        error = "server address must not carry user information";
        return false;
    }

    std::string_view portText;
    // The address itself contains colons, so the port is looked for only after the bracket:
    // [a::b]:90 gives host a::b and port text 90.
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) {
            error = "unclosed '[' in server address";
            return false;
        }
        result.host = std::string(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                error = "unexpected text after the IPv6 address";
                return false;
            }
            portText = after.substr(1);
        }
        if (result.host.empty() || result.host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos) {
            error = "malformed IPv6 address";
            return false;
        }
    } else {
        const auto colon = authority.find(':');
        result.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
        if (result.host.empty() || !std::all_of(result.host.begin(), result.host.end(), IsHostChar)) {
            error = "malformed host name in server address";
            return false;
        }
    }
    if (!portText.empty() || authority.find(':') != std::string_view::npos) {
        // At most five characters, all digits, so std::stoi below can neither throw nor overflow.
        // 99999 passes here and is stopped by the range check.
        if (portText.empty() || portText.size() > 5 ||
            portText.find_first_not_of("0123456789") != std::string_view::npos) {
            error = "malformed port in server address";
            return false;
        }
        const int port = std::stoi(std::string(portText));
        if (port < 1 || port > 65535) {
            error = "port out of range in server address";
            return false;
        }
        result.port = static_cast<std::uint16_t>(port);
    }

    // The fragment goes first, so that a '?' inside it does not start a query: /rt#a?b gives path
    // /rt and no query.
    const auto fragment = rest.find('#');
    rest = rest.substr(0, fragment);
    const auto queryStart = rest.find('?');
    const std::string_view path = rest.substr(0, queryStart);
    if (queryStart != std::string_view::npos) result.query = std::string(rest.substr(queryStart + 1));
    // No path or a lone "/" keeps the default; any other path replaces it as written, with no
    // slash added.
    if (!path.empty() && path != "/") result.path = std::string(path);
    // Both strings end up in the request target, where a space or line break would split the
    // request line. The cast lets UTF-8 bytes pass; as negative chars they would count as below
    // 0x20.
    for (char c : result.path + result.query) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            error = "server address contains spaces or control characters";
            return false;
        }
    }
    out = std::move(result);
    return true;
}

// The URL's own parameters come first: query a=1 on path /rt gives
// /rt?a=1&EIO=4&transport=websocket.
std::string SocketIoEndpoint::Target() const {
    std::string target = path + "?";
    if (!query.empty()) target += query + "&";
    return target + "EIO=4&transport=websocket";
}

std::string SocketIoEndpoint::HostHeader() const {
    // A colon is enough to tell, because Parse lets one into the host only from the bracketed
    // form.
    const bool ipv6 = host.find(':') != std::string::npos;
    return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace engine::net
