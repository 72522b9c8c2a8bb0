// The base library's solid property and molecular-weight declarations: the shapes the reactor
// vessel's calls lay out, the list they keep, the mode they are built with.
#include "kt_base.h"
#include "kt_procedures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Shape {
    const char* entry;
    std::vector<int> dims;  // per argument, inputs then the output
    int (*dimensions)(int);
    int mode;
};

template <class P>
Shape Of(const char* entry, std::vector<int> dims)
{
    return {entry, std::move(dims), &P::Dimensions, kt::ProcedureMode<P>::value};
}

TEST(SolidPropertyDeclarations, ArgumentShapes)
{
    const std::vector<Shape> shapes{
        Of<KTProc_PENTH_MASS_NCSOLID>("XR55IF_spenth_mass_ncsolid", {0, 0, 1, 2, 2, 2, 2, 0}),
        Of<KTProc_PDENS_MASS_NCSOLID>("XR55IF_spdens_mass_ncsolid", {0, 0, 1, 2, 2, 2, 2, 0}),
        Of<KTProc_PENTH_MOL_CISOL>("XR55IF_spenth_mol_cisol", {0, 0, 1, 0}),
        Of<KTProc_PDENS_MOL_CISOL>("XR55IF_spdens_mol_cisol", {0, 0, 1, 0}),
        Of<KTProc_PMOLWEIGHT>("XR55IF_spmolweight", {1, 0}),
        Of<KTProc_PMOLWEIGHTS>("XR55IF_spmolweights", {1}),
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.entry);
        for (size_t i = 0; i < s.dims.size(); ++i) EXPECT_EQ(s.dimensions(static_cast<int>(i)), s.dims[i]) << i;
        EXPECT_EQ(s.mode, 0);
    }
}

// Each keeps the list it is given, which names the components its array arguments run over.
TEST(SolidPropertyDeclarations, KeepTheListTheyAreGiven)
{
    KT_COMPONENTLISTNAME solids;
    KTProc_PENTH_MASS_NCSOLID nc(true, 0, &solids);
    KTProc_PENTH_MOL_CISOL ci(true, 0, &solids);
    KTProc_PMOLWEIGHT mw(true, 0, &solids);
    EXPECT_EQ(nc.ComponentListName(), &solids);
    EXPECT_EQ(ci.ComponentListName(), &solids);
    EXPECT_EQ(mw.ComponentListName(), &solids);
    EXPECT_EQ(std::string(nc.ProcedureName()), "XR55IF_spenth_mass_ncsolid");
    EXPECT_EQ(std::string(mw.DLLName()), "Vornel");
}

}  // namespace
