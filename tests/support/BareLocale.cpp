#include "support/BareLocale.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace vitralo::testing {

void UseBareLocale()
{
    // Every LC_* and LANGUAGE goes, not only LC_ALL: Qt takes a language from
    // LANGUAGE and a child may read a single category.
    std::vector<std::string> names;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals == nullptr)
            continue;
        std::string name(*entry, static_cast<size_t>(equals - *entry));
        if (name.starts_with("LC_") || name == "LANGUAGE")
            names.push_back(std::move(name));
    }
    for (const std::string& name : names)
        unsetenv(name.c_str());
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
}

} // namespace vitralo::testing
