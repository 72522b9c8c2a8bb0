#pragma once
// What a class's four exports must give, however a test found them (ELF symbols or the DLL's
// export table): a factory handing out one reference, the class's own information word, the
// compatibility value and the Jacobian data.
#include "kt_runtime.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kt::test {

using Factory = KT_ModelType* (*)();
using Info = int* (*)();

struct ClassExports {
    Factory factory;
    Info info;
    const int* compatibility;
    const int* jac;
};

// words collects the information words of the classes seen so far: each has its own.
inline void ExpectClassExports(const std::string& name, const ClassExports& e, std::set<const int*>& words)
{
    ASSERT_TRUE(e.factory && e.info && e.compatibility && e.jac);

    KT_ModelType* m = e.factory();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->RefCount(), 1);
    // A model's type id, or a global structure's.
    const std::string id = m->KT_DefaultDESCRIPTION();
    EXPECT_TRUE(id == "Model " + name + "\tV7.2" || id == "Structure " + name + "\tV7.2") << id;
    m->Release();

    int* word = e.info();
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(e.info(), word);
    EXPECT_EQ(*word, 0);
    EXPECT_TRUE(words.insert(word).second) << "each class has its own word";

    EXPECT_EQ(*e.compatibility, 6);
    EXPECT_EQ(e.jac[0], 22);
    for (int i = 1; i <= 22; ++i) {
        EXPECT_GE(e.jac[i], -128) << i;
        EXPECT_LE(e.jac[i], 127) << i;
    }
}

}  // namespace kt::test
