#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Opens web links in the user's browser.
//
// Only http:// and https:// links without spaces or control characters are opened; the
// system opener is started with the link as its one argument (never through a shell), so a
// link cannot turn into a command. A backend without a desktop records the requests instead.
class UrlOpener {
public:
    struct Request {
        std::string url;
        std::string target;
    };

    // True when the link was handed on (or recorded).
    static bool open(const std::string& url, const std::string& target = "_blank");
    static bool isOpenable(const std::string& url);

    // Replaces the way links are opened (null: the system opener).
    static void setHandler(std::function<bool(const Request&)> handler);
    // The recording handler: requests are kept in requests() instead of being opened.
    static void recordRequests();
    static const std::vector<Request>& requests();
    static void clearRequests();

    // Starts `program` with `arguments` without waiting for it; false when it cannot start.
    static bool spawn(const std::string& program, const std::vector<std::string>& arguments);
};

}  // namespace platform
