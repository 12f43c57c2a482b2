// "Class: message" of the exception E that f raises, or "nothing raised".
#pragma once
#include <functional>
#include <string>

namespace ziptest {

template <class E>
std::string Raised(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
    return "nothing raised";
}

}  // namespace ziptest
