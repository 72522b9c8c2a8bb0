// Every declaration class's calling operations come from the library itself: the header only
// declares the template's instantiations, so a missing export fails to link here.
#include "kt_procedures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Operations {
    std::string name;
    std::vector<const void*> present;
};

template <class P>
Operations Collect(const char* name)
{
    using T = typename P::Base;
    Operations o{name, {}};
    // Member pointers cannot be compared to null portably; their being formed is the check.
    auto note = [&](auto pm) { o.present.push_back(pm != nullptr ? &o : nullptr); };
    note(&T::CallFn);
    note(&T::PackInputVars);
    note(&T::PackOutputVars);
    note(&T::UnpackInputVars);
    note(static_cast<bool (T::*)(int)>(&T::PackVal));
    note(static_cast<bool (T::*)(double)>(&T::PackVal));
    note(static_cast<bool (T::*)(const char*)>(&T::PackVal));
    note(&T::PackVarInteger);
    note(&T::PackVarReal);
    note(&T::PackVarString);
    note(&T::Residuals);
    note(&T::Jacobian);
    return o;
}

TEST(ProcedureCallingExports, EveryClassHasItsTwelveOperations)
{
    std::vector<Operations> all;
#define KT_PROC(NAME, ...) all.push_back(Collect<KTProc_##NAME>(#NAME));
#include "procedures.def"
#undef KT_PROC
    ASSERT_EQ(all.size(), 60u);
    for (const Operations& o : all) {
        EXPECT_EQ(o.present.size(), 12u) << o.name;
        for (const void* p : o.present) EXPECT_NE(p, nullptr) << o.name;
    }
}

}  // namespace
