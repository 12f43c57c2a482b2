/*
 * Walks the command line once with a pointer, skipping blanks and then building each parameter,
 * where a quote switches to copying everything up to the closing quote.
 */
#include "platform/parameters.h"

namespace plat {
namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' ' && c != '\0'; }

}  // namespace

std::vector<std::string> SplitParameters(const std::string& commandLine) {
    std::vector<std::string> params;
    const char* p = commandLine.c_str();
    for (;;) {
        for (;;) {
            while (IsBlank(*p)) ++p;
            // Only a pair at a parameter's start is skipped, so `""abc` gives abc; inside a
            // parameter `""` adds nothing but keeps the text together.
            if (p[0] == '"' && p[1] == '"') p += 2;   // an empty quoted parameter is skipped
            else break;
        }
        if (*p == '\0') return params;
        std::string param;
        while (*p != '\0' && !IsBlank(*p)) {
            if (*p != '"') {
                param += *p++;
                continue;
            }
            for (++p; *p != '\0' && *p != '"'; ++p) param += *p;
            // A quote with no closing partner runs to the end of the line; `a"b c"d` gives `ab
            // cd`.
            if (*p == '"') ++p;
        }
        params.push_back(std::move(param));
    }
}

}  // namespace plat
