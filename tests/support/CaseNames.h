#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace vitralo::testing {

// A test case's name made from its description: its words run together with
// capitals ("starts with" -> "StartsWith"), other characters dropped, and the
// case's index behind, so that names stay unique and readable in a log.
inline std::string CaseName(const std::string& what, size_t index)
{
    std::string name;
    bool wordStart = true;
    for (const char c : what) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0 && u < 0x80) {
            name += wordStart ? static_cast<char>(std::toupper(u)) : c;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name + "_" + std::to_string(index);
}

// The name generator for a table of cases that carry their description in `what`.
struct DescribedCaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return CaseName(info.param.what, info.index);
    }
};

} // namespace vitralo::testing
