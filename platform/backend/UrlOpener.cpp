#include "platform/backend/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <exception>
#include <thread>

extern char** environ;

namespace platform {

namespace {

struct OpenerState {
    std::function<bool(const UrlOpener::Request&)> handler;
    std::vector<UrlOpener::Request> requests;
    std::vector<pid_t> unreaped;  // openers no thread waits for
};

OpenerState& state() {
    static OpenerState s;
    return s;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Reaps the openers that no thread waits for and that have ended.
void reapEndedOpeners() {
    std::erase_if(state().unreaped, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool UrlOpener::isOpenable(const std::string& url) {
    if (!startsWith(url, "http://") && !startsWith(url, "https://")) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return url.size() > url.find("://") + 3;  // something after the scheme
}

bool UrlOpener::spawn(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    reapEndedOpeners();
    state().unreaped.reserve(state().unreaped.size() + 1);  // room kept before the opener starts
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // Reap the opener when it ends so it never lingers as a zombie. When the system makes no
    // thread for that (a process limit), a later spawn reaps it once it has ended.
    try {
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    } catch (const std::exception&) {  // std::system_error, std::bad_alloc
        state().unreaped.push_back(pid);
    }
    return true;
}

bool UrlOpener::open(const std::string& url, const std::string& target) {
    if (!isOpenable(url)) return false;
    const Request request{url, target};
    if (state().handler) return state().handler(request);
    return spawn("xdg-open", {url});
}

void UrlOpener::setHandler(std::function<bool(const Request&)> handler) {
    state().handler = std::move(handler);
}

void UrlOpener::recordRequests() {
    setHandler([](const Request& r) {
        state().requests.push_back(r);
        return true;
    });
}

const std::vector<UrlOpener::Request>& UrlOpener::requests() { return state().requests; }

void UrlOpener::clearRequests() { state().requests.clear(); }

}  // namespace platform
